// Engine objects by text key, each retained while in the dictionary; keys in sorted order.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Dictionary : public Ref {
public:
    static Dictionary* create();
    bool init() { return true; }

    // Replaces an entry under the same key; a null object removes it.
    void setObject(Ref* object, const std::string& key);
    // Null when absent.
    Ref* objectForKey(const std::string& key) const;
    // The entry when it exists and is a T, else null.
    template <class T>
    T* objectForKeyAs(const std::string& key) const {
        return dynamic_cast<T*>(objectForKey(key));
    }
    void removeObjectForKey(const std::string& key) { m_objects.erase(key); }
    void removeAllObjects() { m_objects.clear(); }
    std::size_t count() const { return m_objects.size(); }
    std::vector<std::string> allKeys() const;

private:
    std::map<std::string, RefPtr<Ref>> m_objects;
};

}  // namespace engine
