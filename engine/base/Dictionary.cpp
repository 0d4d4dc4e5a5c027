/*
 * A thin layer over a sorted map of RefPtr: storing retains, erasing or replacing releases.
 */
#include "engine/base/Dictionary.h"

namespace engine {

Dictionary* Dictionary::create() { return createAutoreleased<Dictionary>(); }

void Dictionary::setObject(Ref* object, const std::string& key) {
    // Null is never stored, so a null from objectForKey() means the key is absent.
    if (!object) {
        m_objects.erase(key);
        return;
    }
    m_objects[key] = object;
}

Ref* Dictionary::objectForKey(const std::string& key) const {
    const auto it = m_objects.find(key);
    return it == m_objects.end() ? nullptr : it->second.get();
}

// A copy, so the dictionary may be changed while walking the keys.
std::vector<std::string> Dictionary::allKeys() const {
    std::vector<std::string> keys;
    keys.reserve(m_objects.size());
    for (const auto& [key, object] : m_objects) {
        keys.push_back(key);
    }
    return keys;
}

}  // namespace engine
