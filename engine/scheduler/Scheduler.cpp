#include "engine/scheduler/Scheduler.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scheduler/TimeTolerance.h"

namespace engine {

Scheduler::~Scheduler() { unscheduleAll(); }

Scheduler::TargetState* Scheduler::attach(Ref* target, bool paused) {
    auto [it, inserted] = m_targets.try_emplace(target);
    if (inserted) {
        it->second = std::make_unique<TargetState>();
        it->second->paused = paused;
        if (m_hold == TargetHold::Retain) {
            target->retain();
        }
    }
    ++it->second->entries;
    return it->second.get();
}

void Scheduler::detach(TargetState* state, Ref* target) {
    if (--state->entries > 0) {
        return;
    }
    m_targets.erase(target);
    if (m_hold == TargetHold::Retain) {
        m_releaseLater.push_back(target);
    }
}

void Scheduler::insertUpdate(UpdateEntry entry) {
    // upper_bound lands after equal priorities, which keeps arrival order: a new 0 among 0, 0, 5
    // goes in at index 2.
    const auto position = std::upper_bound(m_updates.begin(), m_updates.end(), entry.priority,
                                           [](int priority, const UpdateEntry& e) { return priority < e.priority; });
    m_updates.insert(position, std::move(entry));
}

Scheduler::UpdateEntry* Scheduler::findUpdate(Ref* target) {
    return const_cast<UpdateEntry*>(std::as_const(*this).findUpdate(target));
}

const Scheduler::UpdateEntry* Scheduler::findUpdate(Ref* target) const {
    // The pending list is searched too, so an entry added earlier in the same frame can be
    // replaced or removed before it ever runs.
    for (const auto* list : {&m_updates, &m_pendingUpdates}) {
        for (const UpdateEntry& e : *list) {
            if (e.target == target && !e.removed) {
                return &e;
            }
        }
    }
    return nullptr;
}

Scheduler::TimerEntry* Scheduler::findTimer(const std::string& key, Ref* target) {
    return const_cast<TimerEntry*>(std::as_const(*this).findTimer(key, target));
}

const Scheduler::TimerEntry* Scheduler::findTimer(const std::string& key, Ref* target) const {
    for (const auto* list : {&m_timers, &m_pendingTimers}) {
        for (const TimerEntry& e : *list) {
            if (e.target == target && !e.removed && e.key == key) {
                return &e;
            }
        }
    }
    return nullptr;
}

void Scheduler::scheduleUpdate(Ref* target, int priority, Callback callback, bool paused) {
    if (!target || !callback) {
        ENGINE_ASSERT(false, "Scheduler::scheduleUpdate() - target and callback required");
        return;
    }
    removeUpdate(target);
    // The new reference is taken before sweep() drops the one of the replaced entry, so a target
    // held by the scheduler alone survives being rescheduled.
    UpdateEntry entry{target, attach(target, paused), priority, std::move(callback)};
    if (m_updating) {
        m_pendingUpdates.push_back(std::move(entry));
    } else {
        insertUpdate(std::move(entry));
    }
    sweep();
}

void Scheduler::removeUpdate(Ref* target) {
    if (UpdateEntry* e = findUpdate(target)) {
        e->removed = true;
        m_needsSweep = true;
        detach(e->state, target);
    }
}

void Scheduler::unscheduleUpdate(Ref* target) {
    removeUpdate(target);
    sweep();
}

void Scheduler::schedule(Ref* target, const std::string& key, Callback callback, float interval, unsigned repeat,
                         float delay, bool paused) {
    if (!target || !callback) {
        ENGINE_ASSERT(false, "Scheduler::schedule() - target and callback required");
        return;
    }
    removeTimer(key, target);
    TimerEntry entry{target,
                     attach(target, paused),
                     key,
                     std::move(callback),
                     std::max(0.0, static_cast<double>(interval)),
                     std::max(0.0, static_cast<double>(delay)),
                     0.0,
                     repeat,
                     delay > 0.0f};
    (m_updating ? m_pendingTimers : m_timers).push_back(std::move(entry));
    sweep();
}

void Scheduler::scheduleOnce(Ref* target, const std::string& key, Callback callback, float delay, bool paused) {
    schedule(target, key, std::move(callback), 0.0f, 0, delay, paused);
}

void Scheduler::removeTimer(const std::string& key, Ref* target) {
    if (TimerEntry* e = findTimer(key, target)) {
        e->removed = true;
        m_needsSweep = true;
        detach(e->state, target);
    }
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    removeTimer(key, target);
    sweep();
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    if (m_targets.find(target) == m_targets.end()) {
        return;
    }
    auto drop = [&](auto& list) {
        for (auto& e : list) {
            if (e.target == target && !e.removed) {
                e.removed = true;
                detach(e.state, target);
            }
        }
    };
    drop(m_updates);
    drop(m_pendingUpdates);
    drop(m_timers);
    drop(m_pendingTimers);
    m_needsSweep = true;
    sweep();
}

void Scheduler::handOver(Ref* target, Scheduler& destination) {
    const auto found = m_targets.find(target);
    if (found == m_targets.end() || &destination == this) {
        return;
    }
    const bool paused = found->second->paused;
    // Copies, not moves: the callback of an entry may be the one running now.
    for (const auto* list : {&m_updates, &m_pendingUpdates}) {
        for (const UpdateEntry& e : *list) {
            if (e.target == target && !e.removed) {
                destination.scheduleUpdate(target, e.priority, e.callback, paused);
            }
        }
    }
    for (const auto* list : {&m_timers, &m_pendingTimers}) {
        for (const TimerEntry& e : *list) {
            if (e.target == target && !e.removed) {
                TimerEntry moved = e;
                moved.state = destination.attach(target, paused);
                (destination.m_updating ? destination.m_pendingTimers : destination.m_timers).push_back(std::move(moved));
            }
        }
    }
    unscheduleAllForTarget(target);
}

void Scheduler::unscheduleAll() {
    auto drop = [&](auto& list) {
        for (auto& e : list) {
            if (!e.removed) {
                e.removed = true;
                detach(e.state, e.target);
            }
        }
    };
    drop(m_updates);
    drop(m_pendingUpdates);
    drop(m_timers);
    drop(m_pendingTimers);
    m_needsSweep = true;
    sweep();
}

void Scheduler::pauseTarget(Ref* target) {
    if (const auto it = m_targets.find(target); it != m_targets.end()) {
        // The flag is shared by all entries of the target, and update() skips paused timers
        // entirely, so their elapsed time stands still.
        it->second->paused = true;
    }
}

void Scheduler::resumeTarget(Ref* target) {
    if (const auto it = m_targets.find(target); it != m_targets.end()) {
        it->second->paused = false;
    }
}

bool Scheduler::isTargetPaused(Ref* target) const {
    const auto it = m_targets.find(target);
    return it != m_targets.end() && it->second->paused;
}

bool Scheduler::isScheduled(const std::string& key, Ref* target) const { return findTimer(key, target) != nullptr; }

bool Scheduler::isUpdateScheduled(Ref* target) const { return findUpdate(target) != nullptr; }

void Scheduler::runTimer(TimerEntry& timer, float dt) {
    timer.elapsed += dt;
    // A delay of 1 with interval 0.5 puts the calls at 1, 1.5, 2 and so on. At most one call is
    // made per frame: after a step of 2 with interval 0.5, 1.5 stays in elapsed for later frames.
    const double due = timer.delaying ? timer.delay : timer.interval;
    if (!reachedTime(timer.elapsed, due)) {
        return;
    }
    const float sinceLastCall = static_cast<float>(timer.elapsed);
    // The remainder is kept (even a hair below zero), so a rhythm does not drift.
    timer.elapsed = due > 0.0 ? timer.elapsed - due : 0.0;
    timer.delaying = false;
    timer.callback(sinceLastCall);
    // The callback may have unscheduled this timer, which already detached it; going on would
    // detach it a second time.
    if (timer.removed || timer.remainingRepeats == kRepeatForever) {
        return;
    }
    // Counted after the call, so a repeat of 2 gives three calls: 2 becomes 1, then 0, and the
    // third call removes the timer.
    if (timer.remainingRepeats == 0) {
        timer.removed = true;
        m_needsSweep = true;
        detach(timer.state, timer.target);
    } else {
        --timer.remainingRepeats;
    }
}

void Scheduler::update(float dt) {
    m_updating = true;
    // Indexed loops: callbacks never grow these vectors (additions wait in the pending lists).
    for (std::size_t i = 0; i < m_updates.size(); ++i) {
        UpdateEntry& e = m_updates[i];
        // The removed flag has to be tested first, as the state of a removed entry may be gone.
        // Both flags are read when the entry's turn comes, so a callback can stop or pause others
        // later in the same frame.
        if (!e.removed && !e.state->paused) {
            e.callback(dt);
        }
    }
    for (std::size_t i = 0; i < m_timers.size(); ++i) {
        TimerEntry& t = m_timers[i];
        if (!t.removed && !t.state->paused) {
            runTimer(t, dt);
        }
    }
    m_updating = false;
    sweep();
}

void Scheduler::sweep() {
    // During a frame the entries have to stay in place, because a callback that unschedules itself
    // is still executing from inside its own entry.
    if (m_updating) {
        return;
    }
    if (m_needsSweep) {
        m_needsSweep = false;
        std::erase_if(m_updates, [](const UpdateEntry& e) { return e.removed; });
        std::erase_if(m_timers, [](const TimerEntry& e) { return e.removed; });
    }
    if (!m_pendingUpdates.empty()) {
        std::vector<UpdateEntry> pending;
        pending.swap(m_pendingUpdates);
        for (UpdateEntry& e : pending) {
            if (!e.removed) {
                insertUpdate(std::move(e));
            }
        }
    }
    if (!m_pendingTimers.empty()) {
        for (TimerEntry& t : m_pendingTimers) {
            if (!t.removed) {
                m_timers.push_back(std::move(t));
            }
        }
        m_pendingTimers.clear();
    }
    // Releasing may run destructors that schedule or unschedule; the lists are consistent by now.
    while (!m_releaseLater.empty()) {
        // Popped before the release, because a destructor that calls back into the scheduler can
        // enter sweep() again and would otherwise release the same target twice.
        Ref* target = m_releaseLater.back();
        m_releaseLater.pop_back();
        target->release();
    }
}

}  // namespace engine
