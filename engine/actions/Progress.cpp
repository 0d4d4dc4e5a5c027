/*
 * Moves a percentage in a straight line between two ends and writes it on each update. Starting
 * casts the target to PercentageTarget and keeps the pointer; updates work through it, and the
 * variant given only an end value reads its start through it.
 */
#include "engine/actions/Progress.h"

#include "engine/scene/Node.h"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    return createAutoreleased<ProgressFromTo>(duration, fromPercentage, toPercentage);
}

bool ProgressFromTo::init(float duration, float fromPercentage, float toPercentage) {
    m_from = fromPercentage;
    m_to = toPercentage;
    return initWithDuration(duration);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_percentageTarget = dynamic_cast<PercentageTarget*>(target);
}

void ProgressFromTo::update(float t) {
    if (m_percentageTarget) {
        // The end value is written directly at t = 1, so rounding cannot leave a bar just short of
        // it; from 20 to 80, t = 0.5 gives 50.
        m_percentageTarget->setPercentage(t >= 1.0f ? m_to : m_from + (m_to - m_from) * t);
    }
}

FiniteTimeAction* ProgressFromTo::reverse() const { return create(m_duration, m_to, m_from); }

ProgressTo* ProgressTo::create(float duration, float toPercentage) {
    return createAutoreleased<ProgressTo>(duration, toPercentage);
}

void ProgressTo::startWithTarget(Node* target) {
    ProgressFromTo::startWithTarget(target);
    if (m_percentageTarget) {
        // Replaces the 0 passed by init(). It must follow the base call, which sets the pointer.
        m_from = m_percentageTarget->getPercentage();
    }
}

FiniteTimeAction* ProgressTo::reverse() const { return FiniteTimeAction::reverse(); }

}  // namespace engine
