/*
 * Places a node at its start position plus a share of an offset. MoveTo works out that offset at
 * each start and leaves the steps in between to MoveBy.
 */
#include "engine/actions/Move.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return createAutoreleased<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, const Vec2& delta) {
    m_delta = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveBy::update(float t) {
    if (m_target) {
        m_target->setPosition(m_start + m_delta * t);
    }
}

FiniteTimeAction* MoveBy::reverse() const { return create(m_duration, m_delta * -1.0f); }

MoveTo* MoveTo::create(float duration, const Vec2& position) { return createAutoreleased<MoveTo>(duration, position); }

bool MoveTo::init(float duration, const Vec2& position) {
    m_end = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Needs the m_start just set by the base call. From (2, 3) to (10, 3) the offset is (8, 0), so
    // t = 0.25 gives (4, 3).
    m_delta = m_end - m_start;
}

void MoveTo::update(float t) {
    // Sets the end point directly, since start + (end - start) can be slightly off in floating
    // point.
    if (m_target && t >= 1.0f) {
        m_target->setPosition(m_end);
        return;
    }
    MoveBy::update(t);
}

FiniteTimeAction* MoveTo::reverse() const { return FiniteTimeAction::reverse(); }

}  // namespace engine
