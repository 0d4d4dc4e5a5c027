/*
 * Keeps objects in a vector of RefPtr, so adding retains and removing releases. Null objects and
 * bad indices go through ENGINE_ASSERT with a plain return behind it, while a search that finds
 * nothing is a normal result.
 */
#include "engine/base/Array.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

Array* Array::create() { return createAutoreleased<Array>(); }

void Array::addObject(Ref* object) {
    if (!object) {
        ENGINE_ASSERT(false, "Array::addObject() - null object");
        return;
    }
    m_objects.emplace_back(object);
}

Ref* Array::objectAtIndex(std::size_t index) const {
    if (index >= m_objects.size()) {
        ENGINE_ASSERT(false, "Array::objectAtIndex() - index out of range");
        return nullptr;
    }
    return m_objects[index].get();
}

// An empty list is no error here, unlike a bad index.
Ref* Array::lastObject() const { return m_objects.empty() ? nullptr : m_objects.back().get(); }

bool Array::containsObject(const Ref* object) const {
    // Compares addresses, so an equal but separate object does not match.
    return std::any_of(m_objects.begin(), m_objects.end(), [&](const RefPtr<Ref>& o) { return o == object; });
}

void Array::removeObjectAtIndex(std::size_t index) {
    if (index >= m_objects.size()) {
        ENGINE_ASSERT(false, "Array::removeObjectAtIndex() - index out of range");
        return;
    }
    // Later objects move down by one, which matters to callers removing while they walk by index.
    m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(index));
}

void Array::removeObject(const Ref* object) {
    const auto it = std::find_if(m_objects.begin(), m_objects.end(), [&](const RefPtr<Ref>& o) { return o == object; });
    if (it != m_objects.end()) {
        m_objects.erase(it);
    }
}

}  // namespace engine
