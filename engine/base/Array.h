// An ordered list of engine objects, each retained while in the list.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Array : public Ref {
public:
    static Array* create();
    bool init() { return true; }

    void addObject(Ref* object);
    // Null when the index is out of range (with a log line).
    Ref* objectAtIndex(std::size_t index) const;
    Ref* lastObject() const;
    bool containsObject(const Ref* object) const;
    void removeObjectAtIndex(std::size_t index);
    // Removes the first occurrence.
    void removeObject(const Ref* object);
    void removeAllObjects() { m_objects.clear(); }
    std::size_t count() const { return m_objects.size(); }

    const std::vector<RefPtr<Ref>>& objects() const { return m_objects; }

private:
    std::vector<RefPtr<Ref>> m_objects;
};

}  // namespace engine
