/*
 * Combines actions by translating the composite's own time into a fraction from 0 to 1 for each
 * part. A part goes through startWithTarget, updateExact and stop, and gets exactly 1.0 before it
 * is stopped for having finished. Any updateExact call on a part may run code that stops the
 * composite, so m_target is compared with a saved copy afterwards and the loop is left if it
 * changed. The progress fields (m_current, finished, m_completed) record which parts still need a
 * stop, so that stop() matches each start once.
 */
#include "engine/actions/Composite.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scheduler/TimeTolerance.h"

namespace engine {
namespace {

double fractionOf(double time, double start, double duration) {
    // A part without length is complete as soon as it is reached; this also avoids dividing by
    // zero.
    if (duration <= 0.0) {
        return 1.0;
    }
    // A part that starts at 2 s and lasts 4 s is at 0.25 when the time is 3 s.
    return std::clamp((time - start) / duration, 0.0, 1.0);
}

// Parts whose reverse() gives null are left out, so the result can be shorter than the original. A
// sequence also needs the order turned round; for parts that run side by side it stays.
std::vector<FiniteTimeAction*> reversedParts(const std::vector<RefPtr<FiniteTimeAction>>& parts, bool backwards) {
    std::vector<FiniteTimeAction*> reversed;
    for (const RefPtr<FiniteTimeAction>& part : parts) {
        if (FiniteTimeAction* r = part->reverse()) {
            reversed.push_back(r);
        }
    }
    if (backwards) {
        std::reverse(reversed.begin(), reversed.end());
    }
    return reversed;
}

}  // namespace

// --- DelayTime

DelayTime* DelayTime::create(float duration) { return createAutoreleased<DelayTime>(duration); }

FiniteTimeAction* DelayTime::reverse() const { return create(m_duration); }

// --- Sequence

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    double total = 0.0;
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            ENGINE_ASSERT(false, "Sequence::init() - null action");
            continue;
        }
        m_actions.emplace_back(action);
        // Pushed together with the action, so both vectors share one index even when nulls are
        // skipped. Durations 1, 2 and 0.5 give starts 0, 1 and 3 and a total of 3.5.
        m_starts.push_back(total);
        total += action->getDuration();
    }
    return initWithDuration(static_cast<float>(total));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No part is started here. Each one starts when its turn comes, so it reads the node's state
    // as the parts before it left it.
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::stop() {
    // Earlier parts were stopped when they finished and later ones have not started, so at most
    // the current part needs a stop.
    if (m_current < m_actions.size() && m_currentStarted) {
        m_actions[m_current]->stop();
    }
    m_currentStarted = false;
    ActionInterval::stop();
}

void Sequence::updateExact(double t) {
    const double time = t * m_duration;
    Node* const target = m_target;
    // One call can pass several parts. With starts 0, 1 and 3 and a last part of 0.5 s, a jump
    // from 0.5 s to 3.2 s finishes the first two and puts the third at 0.4.
    while (m_current < m_actions.size()) {
        FiniteTimeAction* part = m_actions[m_current].get();
        if (!m_currentStarted) {
            part->startWithTarget(target);
            m_currentStarted = true;
        }
        const double start = m_starts[m_current];
        const double end = start + part->getDuration();
        // At t = 1 all remaining parts finish, even if rounding leaves the time slightly short of
        // their end.
        const bool finished = t >= 1.0 || reachedTime(time, end);
        part->updateExact(finished ? 1.0 : fractionOf(time, start, part->getDuration()));
        // A part may stop this sequence (a call that stops the node's actions).
        if (m_target != target) {
            return;
        }
        if (!finished) {
            return;
        }
        part->stop();
        m_currentStarted = false;
        ++m_current;
    }
}

FiniteTimeAction* Sequence::reverse() const { return create(reversedParts(m_actions, true)); }

// --- Spawn

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return createAutoreleased<Spawn>(actions); }

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0.0f;
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            ENGINE_ASSERT(false, "Spawn::init() - null action");
            continue;
        }
        m_parts.push_back(Part{action});
        longest = std::max(longest, action->getDuration());
    }
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (Part& part : m_parts) {
        part.finished = false;
        part.action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (Part& part : m_parts) {
        if (!part.finished) {
            // Set before the call, so a nested stop() passes over this part.
            part.finished = true;
            part.action->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::updateExact(double t) {
    const double time = t * m_duration;
    Node* const target = m_target;
    for (Part& part : m_parts) {
        if (part.finished) {
            continue;
        }
        const double duration = part.action->getDuration();
        // Shorter parts finish early and are skipped from then on: with parts of 1 s and 4 s, at 2
        // s the first is done and the second is at 0.5.
        const bool finished = t >= 1.0 || reachedTime(time, duration);
        part.action->updateExact(finished ? 1.0 : fractionOf(time, 0.0, duration));
        if (m_target != target) {
            return;
        }
        if (finished) {
            part.finished = true;
            part.action->stop();
        }
    }
}

FiniteTimeAction* Spawn::reverse() const {
    std::vector<RefPtr<FiniteTimeAction>> actions;
    for (const Part& part : m_parts) {
        actions.push_back(part.action);
    }
    return create(reversedParts(actions, false));
}

// --- Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        ENGINE_ASSERT(false, "Repeat::init() - null action");
        return false;
    }
    m_inner = action;
    m_times = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    // With zero times the inner action is never started, and stop() leaves it alone by the same
    // count.
    if (m_times > 0) {
        m_inner->startWithTarget(target);
    }
}

void Repeat::stop() {
    if (m_completed < m_times) {
        m_inner->stop();
    }
    ActionInterval::stop();
}

void Repeat::updateExact(double t) {
    const double innerDuration = m_inner->getDuration();
    const double time = t * m_duration;
    Node* const target = m_target;
    while (m_completed < m_times) {
        // Multiplied afresh each round rather than summed, so rounding errors do not pile up. For
        // 3 rounds of 2 s, t = 0.75 is 4.5 s: two rounds are complete and the third is at 0.25.
        const double start = innerDuration * m_completed;
        const bool finished = t >= 1.0 || reachedTime(time, start + innerDuration);
        m_inner->updateExact(finished ? 1.0 : fractionOf(time, start, innerDuration));
        if (m_target != target || !finished) {
            return;
        }
        m_inner->stop();
        // The inner action is not restarted after the last round; stop() relies on it running only
        // while m_completed is below m_times.
        if (++m_completed < m_times) {
            m_inner->startWithTarget(target);
        }
    }
}

// --- RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) { return createAutoreleased<RepeatForever>(action); }

bool RepeatForever::init(ActionInterval* action) {
    if (!action) {
        ENGINE_ASSERT(false, "RepeatForever::init() - null action");
        return false;
    }
    m_inner = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_innerElapsed = 0.0;
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    m_inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    m_innerElapsed += dt;
    const double duration = m_inner->getDuration();
    Node* const target = m_target;
    // An instant round runs once per frame; timed rounds run as often as the time covers.
    while (true) {
        const bool finished = reachedTime(m_innerElapsed, duration);
        m_inner->updateExact(finished ? 1.0 : fractionOf(m_innerElapsed, 0.0, duration));
        // If the action was stopped during the update, its stop() has already stopped the inner
        // action, so nothing more is done here.
        if (m_target != target || !finished) {
            return;
        }
        m_inner->stop();
        // With a round of 1 s, an elapsed time of 1.3 s ends the round and leaves 0.3 s, which the
        // next pass applies to the new round.
        m_innerElapsed -= duration;  // may dip just below 0: kept, so rounds do not drift
        m_inner->startWithTarget(target);
        // Without this return a round of zero length would finish on each pass and the loop would
        // not end.
        if (duration <= 0.0) {
            return;
        }
    }
}

}  // namespace engine
