// Runs per-frame updates (ordered by priority, then by arrival) and keyed timers (interval,
// repeat, delay) for reference-counted targets. Every target is retained while it has anything
// scheduled. Scheduling and unscheduling from inside a callback is safe: removals take effect at
// once (a removed callback is not called again), additions from the next frame on.
#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;

    // Timers with this repeat count run until unscheduled.
    static constexpr unsigned kRepeatForever = UINT_MAX;
    // Priority of the engine's own per-frame work (actions), which runs before everything else.
    static constexpr int kSystemPriority = INT_MIN;

    // Whether entries keep their target alive. A node's own waiting list borrows it: the list
    // lives inside the node, and a hold would keep the node alive forever.
    enum class TargetHold { Retain, Borrow };

    explicit Scheduler(TargetHold hold = TargetHold::Retain) : m_hold(hold) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // One per-frame update per target; lower priorities run first. Scheduling again replaces the
    // callback and the priority. A new target starts paused when `paused` is set; a target that
    // already has entries keeps its pause state.
    void scheduleUpdate(Ref* target, int priority, Callback callback, bool paused = false);
    void unscheduleUpdate(Ref* target);

    // A timer under `key` for `target`: first call after `delay` (or after `interval` without a
    // delay), then every `interval` seconds (0: every frame), `repeat` more times. Scheduling an
    // existing key again replaces it. Leftover time is carried, so a rhythm does not drift.
    void schedule(Ref* target, const std::string& key, Callback callback, float interval, unsigned repeat,
                  float delay, bool paused);
    void scheduleOnce(Ref* target, const std::string& key, Callback callback, float delay, bool paused = false);
    void unschedule(const std::string& key, Ref* target);

    void unscheduleAllForTarget(Ref* target);
    // Moves every entry of `target` into `destination`, with its timing and pause state; they run
    // there from its next frame on.
    void handOver(Ref* target, Scheduler& destination);
    // Everything of every target, including system entries.
    void unscheduleAll();

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(Ref* target) const;

    bool isScheduled(const std::string& key, Ref* target) const;
    bool isUpdateScheduled(Ref* target) const;

    // Runs one frame: updates with negative priority, then the rest, then the timers.
    void update(float dt);

private:
    struct TargetState {
        unsigned entries = 0;
        bool paused = false;
    };
    struct UpdateEntry {
        Ref* target;
        TargetState* state;
        int priority;
        Callback callback;
        bool removed = false;
    };
    struct TimerEntry {
        Ref* target;
        TargetState* state;
        std::string key;
        Callback callback;
        double interval;
        double delay;
        double elapsed = 0.0;
        unsigned remainingRepeats;
        bool delaying;
        bool removed = false;
    };

    TargetState* attach(Ref* target, bool paused);
    void detach(TargetState* state, Ref* target);
    void insertUpdate(UpdateEntry entry);
    // Mark an entry gone without releasing its target yet (sweep does that).
    void removeUpdate(Ref* target);
    void removeTimer(const std::string& key, Ref* target);
    void runTimer(TimerEntry& timer, float dt);
    void sweep();
    UpdateEntry* findUpdate(Ref* target);
    const UpdateEntry* findUpdate(Ref* target) const;
    TimerEntry* findTimer(const std::string& key, Ref* target);
    const TimerEntry* findTimer(const std::string& key, Ref* target) const;

    const TargetHold m_hold;
    std::unordered_map<Ref*, std::unique_ptr<TargetState>> m_targets;
    std::vector<UpdateEntry> m_updates;  // sorted by priority, stable by arrival
    std::vector<TimerEntry> m_timers;    // by arrival
    // Entries added while a frame runs join after it, so they start with the next frame.
    std::vector<UpdateEntry> m_pendingUpdates;
    std::vector<TimerEntry> m_pendingTimers;
    // Targets whose last entry went while a frame ran; released once the frame is done with them.
    std::vector<Ref*> m_releaseLater;
    bool m_updating = false;
    bool m_needsSweep = false;
};

}  // namespace engine
