// Messages by name between objects that do not know each other. A post delivers to a snapshot
// of the observers taken when it starts; an observer removed meanwhile is not called any more.
// Observers are not retained: a target removes itself (in onExit or its destructor).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class NotificationCenter {
public:
    using Handler = std::function<void(Ref* object)>;

    static NotificationCenter& shared();

    // One observation per target and name; adding the same pair again keeps the first.
    void addObserver(Ref* target, const std::string& name, Handler handler);
    void removeObserver(Ref* target, const std::string& name);
    void removeAllObservers(Ref* target);
    void removeEverything();

    void postNotification(const std::string& name, Ref* object = nullptr);

    std::size_t observerCount(const std::string& name) const;

private:
    struct Observer {
        Ref* target;
        std::string name;
        Handler handler;
        bool active = true;
    };

    void deactivateIf(const std::function<bool(const Observer&)>& matches);

    std::vector<std::shared_ptr<Observer>> m_observers;
};

}  // namespace engine
