// The scheduler on its own: update order, timers, pause, ownership of targets, and changes made
// from inside callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {
namespace {

// Drives a bare Scheduler by hand, one update per frame of a sixtieth of a second, with no
// director involved. Callbacks record into locals captured by reference, and the tests compare
// what ran and in which frame. Targets are plain counted objects whose destructor count shows when
// the scheduler gives up its reference. A scheduler must be emptied of a target, or the target's
// timers must run out, before that target can go.
constexpr float kFrame = 1.0f / 60.0f;

class Target : public Ref {
public:
    static Target* make() { return new Target(); }  // owned by the test: one reference
    ~Target() override { ++destroyed; }
    static inline int destroyed = 0;
};

void runFrames(Scheduler& scheduler, int frames) {
    for (int i = 0; i < frames; ++i) {
        scheduler.update(kFrame);
    }
}

TEST(SchedulerTest, UpdatesRunByPriorityThenArrival) {
    Scheduler scheduler;
    const RefPtr<Target> a = Target::make(), b = Target::make(), c = Target::make(), d = Target::make();
    a->release(), b->release(), c->release(), d->release();  // the RefPtrs own them now
    std::vector<std::string> order;
    scheduler.scheduleUpdate(a.get(), 5, [&](float) { order.push_back("a5"); });
    scheduler.scheduleUpdate(b.get(), 0, [&](float) { order.push_back("b0"); });
    scheduler.scheduleUpdate(c.get(), -1, [&](float) { order.push_back("c-1"); });
    scheduler.scheduleUpdate(d.get(), 0, [&](float) { order.push_back("d0"); });
    scheduler.update(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"c-1", "b0", "d0", "a5"}));
}

// Frames count from 1. The field repeat gives the firings after the first, so 2 means three in
// all. A delay takes the place of the first interval: 1.0 seconds and then 0.25 fire on frames 60
// and 60 + 15 = 75. An interval of zero fires on every frame.
struct TimerCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    std::vector<int> frames;
};

TEST(SchedulerTest, TimersFireOnTheirFrames) {
    const TimerCase cases[] = {
        {"every half second", 0.5f, Scheduler::kRepeatForever, 0.0f, {30, 60, 90, 120}},
        {"twice more", 0.5f, 2, 0.0f, {30, 60, 90}},
        {"after a delay", 0.25f, 1, 1.0f, {60, 75}},
        {"once", 0.0f, 0, 0.2f, {12}},
        {"every frame", 0.0f, 3, 0.0f, {1, 2, 3, 4}},
        {"one second count-down", 1.0f, Scheduler::kRepeatForever, 0.0f, {60, 120}},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scheduler scheduler;
        Target* target = Target::make();
        std::vector<int> fired;
        int frame = 0;
        // The callback captures frame by reference, so it has to be declared outside the loop that
        // advances it.
        scheduler.schedule(target, "t", [&](float) { fired.push_back(frame); }, c.interval, c.repeat, c.delay, false);
        for (frame = 1; frame <= 120; ++frame) {
            scheduler.update(kFrame);
        }
        EXPECT_EQ(fired, c.frames);
        // A timer with a limited count unschedules itself after its last firing, which in these
        // cases falls before frame 120.
        EXPECT_EQ(scheduler.isScheduled("t", target), c.repeat == Scheduler::kRepeatForever);
        scheduler.unscheduleAll();
        target->release();
    }
}

TEST(SchedulerTest, IntervalTimerKeepsItsRhythmOverTenThousandFrames) {
    Scheduler scheduler;
    Target* target = Target::make();
    std::vector<int> fired;
    int frame = 0;
    scheduler.schedule(target, "t", [&](float) { fired.push_back(frame); }, 0.1f, Scheduler::kRepeatForever, 0.0f,
                       false);
    for (frame = 1; frame <= 10000; ++frame) {
        scheduler.update(kFrame);
    }
    // An interval of 0.1 seconds is six frames, and 10000 / 6 gives 1666 whole intervals, the last
    // ending on frame 9996. Rounding errors that built up over the frames would push some firing
    // off its multiple of six.
    ASSERT_EQ(fired.size(), 1666u);
    for (std::size_t i = 0; i < fired.size(); ++i) {
        ASSERT_EQ(fired[i], static_cast<int>(6 * (i + 1)));
    }
    scheduler.unscheduleAll();
    target->release();
}

TEST(SchedulerTest, PausedTargetsWait) {
    Scheduler scheduler;
    Target* target = Target::make();
    int updates = 0, timers = 0;
    scheduler.scheduleUpdate(target, 0, [&](float) { ++updates; });
    scheduler.schedule(target, "t", [&](float) { ++timers; }, 0.0f, Scheduler::kRepeatForever, 0.0f, false);
    // The pause covers both kinds of entry, the update and the timer.
    scheduler.pauseTarget(target);
    EXPECT_TRUE(scheduler.isTargetPaused(target));
    runFrames(scheduler, 10);
    EXPECT_EQ(updates + timers, 0);
    scheduler.resumeTarget(target);
    runFrames(scheduler, 10);
    // Exactly ten: the frames spent paused are not made up for after resuming.
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(timers, 10);
    scheduler.unscheduleAllForTarget(target);
    target->release();
}

TEST(SchedulerTest, RetainsTargetsUntilUnscheduled) {
    Scheduler scheduler;
    Target::destroyed = 0;
    Target* target = Target::make();
    scheduler.scheduleUpdate(target, 0, [](float) {});
    scheduler.schedule(target, "a", [](float) {}, 1.0f, Scheduler::kRepeatForever, 0.0f, false);
    // Two entries, yet one reference: the scheduler retains a target once, however it is
    // scheduled.
    EXPECT_EQ(target->referenceCount(), 2u);
    target->release();  // the scheduler holds the last reference
    // The timer entry still stands, so the target survives until that is unscheduled as well.
    scheduler.unscheduleUpdate(target);
    EXPECT_EQ(Target::destroyed, 0);
    scheduler.unschedule("a", target);
    EXPECT_EQ(Target::destroyed, 1);
}

TEST(SchedulerTest, RunOnceTimerReleasesItsTargetAfterFiring) {
    Scheduler scheduler;
    Target::destroyed = 0;
    Target* target = Target::make();
    bool fired = false;
    scheduler.scheduleOnce(target, "once", [&](float) { fired = true; }, 0.1f);
    target->release();
    // The timer fires on the sixth frame, and the target must be gone by the end of that same
    // update.
    runFrames(scheduler, 6);
    EXPECT_TRUE(fired);
    EXPECT_EQ(Target::destroyed, 1);
}

TEST(SchedulerTest, CallbacksMayUnscheduleThemselvesAndOthers) {
    Scheduler scheduler;
    Target::destroyed = 0;
    Target* self = Target::make();
    Target* other = Target::make();
    int selfCalls = 0, otherCalls = 0;
    std::string captured = "kept alive while running";
    // Captures the string by copy, so it lives inside the callback object. Reading it after the
    // unscheduling shows that the object is still there.
    scheduler.scheduleUpdate(self, 0, [&, self, captured](float) {
        ++selfCalls;
        scheduler.unscheduleAllForTarget(self);
        // The other target has the later priority, so it loses its update in this very frame
        // before its turn comes.
        scheduler.unscheduleUpdate(other);
        // The callback object must survive its own removal.
        EXPECT_EQ(captured, "kept alive while running");
    });
    scheduler.scheduleUpdate(other, 1, [&](float) { ++otherCalls; });
    // The scheduler now holds the last references, so unscheduling from the callback gives up both
    // targets in the middle of an update.
    self->release();
    other->release();

    runFrames(scheduler, 3);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(otherCalls, 0);
    EXPECT_EQ(Target::destroyed, 2);
}

TEST(SchedulerTest, EntriesAddedFromACallbackStartNextFrame) {
    Scheduler scheduler;
    Target* target = Target::make();
    std::vector<std::string> calls;
    // A one-shot timer that replaces itself while it runs. Its own expiry must not take away the
    // new entry under the same key.
    scheduler.schedule(target, "first", [&](float) {
        calls.push_back("first");
        scheduler.schedule(target, "second", [&](float) { calls.push_back("second"); }, 0.0f, 0, 0.0f, false);
        // Rescheduling its own key replaces it.
        scheduler.schedule(target, "first", [&](float) { calls.push_back("first again"); }, 0.0f, 0, 0.0f, false);
    }, 0.0f, 0, 0.0f, false);
    scheduler.update(kFrame);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    scheduler.update(kFrame);
    // The new entries run in the order in which they were scheduled.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first again"}));
    scheduler.update(kFrame);
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_FALSE(scheduler.isScheduled("first", target));
    target->release();
}

TEST(SchedulerTest, BrokenArgumentsAreLoggedNotRun) {
    Scheduler scheduler;
    scheduler.scheduleUpdate(nullptr, 0, [](float) {});
    Target* target = Target::make();
    scheduler.schedule(target, "nothing", nullptr, 0.0f, 0, 0.0f, false);
    EXPECT_FALSE(scheduler.isScheduled("nothing", target));
    // A refused schedule call must not retain the target either.
    EXPECT_EQ(target->referenceCount(), 1u);
    target->release();
}

}  // namespace
}  // namespace engine
