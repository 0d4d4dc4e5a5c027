/*
 * Scales both axes in a straight line from the factors the node has at start to the end factors.
 * The relative action stores only multipliers at init, turns them into end factors once start has
 * read the node, and leaves the rest to the inherited update.
 */
#include "engine/actions/Scale.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    m_endX = scaleX;
    m_endY = scaleY;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!m_target) {
        return;
    }
    // The last step sets the end factors themselves, free of rounding in the sum.
    if (t >= 1.0f) {
        m_target->setScale(m_endX, m_endY);
    } else {
        m_target->setScale(m_startX + (m_endX - m_startX) * t, m_startY + (m_endY - m_startY) * t);
    }
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleBy>(duration, scaleX, scaleY);
}

bool ScaleBy::init(float duration, float scaleX, float scaleY) {
    m_byX = scaleX;
    m_byY = scaleY;
    return initWithDuration(duration);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Needs the start factors the base call has just read: a node at 2 scaled by 1.5 ends at 3.
    m_endX = m_startX * m_byX;
    m_endY = m_startY * m_byY;
}

FiniteTimeAction* ScaleBy::reverse() const {
    // A factor of 0 has no inverse, so the base class answers; otherwise a scale by 4 is undone by
    // 0.25.
    if (m_byX == 0.0f || m_byY == 0.0f) {
        return FiniteTimeAction::reverse();
    }
    return create(m_duration, 1.0f / m_byX, 1.0f / m_byY);
}

}  // namespace engine
