/*
 * Keeps a single list of observers in order of registration and runs the handlers whose name
 * matches a post. Each entry is shared between that list and the snapshot of any post under way,
 * so its active flag is how a removal reaches a delivery that has already begun. Nothing here
 * locks, so posts and changes have to come from one thread.
 */
#include "engine/events/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::shared() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(Ref* target, const std::string& name, Handler handler) {
    const bool exists = std::any_of(m_observers.begin(), m_observers.end(), [&](const auto& o) {
        return o->target == target && o->name == name;
    });
    // An empty handler is dropped silently, because calling an empty std::function would throw.
    if (!exists && handler) {
        m_observers.push_back(std::make_shared<Observer>(Observer{target, name, std::move(handler)}));
    }
}

void NotificationCenter::deactivateIf(const std::function<bool(const Observer&)>& matches) {
    std::erase_if(m_observers, [&](const std::shared_ptr<Observer>& o) {
        if (!matches(*o)) {
            return false;
        }
        // A delivery in progress may still hold it in its snapshot.
        o->active = false;
        return true;
    });
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    deactivateIf([&](const Observer& o) { return o.target == target && o.name == name; });
}

void NotificationCenter::removeAllObservers(Ref* target) {
    deactivateIf([&](const Observer& o) { return o.target == target; });
}

void NotificationCenter::removeEverything() {
    deactivateIf([](const Observer&) { return true; });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    const RefPtr<Ref> keepObject(object);
    std::vector<std::shared_ptr<Observer>> snapshot;
    for (const auto& o : m_observers) {
        if (o->name == name) {
            snapshot.push_back(o);
        }
    }
    // Handlers may add or remove observers here, since the loop does not touch m_observers. One
    // added now waits for the next post, and one that removes itself stays alive through the
    // snapshot until its handler returns.
    for (const auto& o : snapshot) {
        if (o->active) {
            o->handler(object);
        }
    }
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<std::size_t>(
        std::count_if(m_observers.begin(), m_observers.end(), [&](const auto& o) { return o->name == name; }));
}

}  // namespace engine
