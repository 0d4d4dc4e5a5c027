#include "engine/scene/Action.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scheduler/TimeTolerance.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    m_target = target;
    m_originalTarget = target;
}

void Action::stop() { m_target = nullptr; }

void Action::update(float) {}

FiniteTimeAction* FiniteTimeAction::reverse() const {
    log("this action has no reverse");
    return nullptr;
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float) {
    m_done = true;
    update(1.0f);
}

bool ActionInterval::initWithDuration(float duration) {
    m_duration = std::max(0.0f, duration);
    m_elapsed = 0.0;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.0;
}

void ActionInterval::step(float dt) {
    m_elapsed += dt;
    if (m_duration <= 0.0f || reachedTime(m_elapsed, m_duration)) {
        updateExact(1.0);
        return;
    }
    updateExact(std::clamp(m_elapsed / m_duration, 0.0, 1.0));
}

bool ActionInterval::isDone() const { return reachedTime(m_elapsed, m_duration); }

}  // namespace engine
