/*
 * Both actions note the node's rotation at start and then set start plus delta times t, so updates
 * do not pile up rounding errors. One works out its delta at start from a wanted end angle; the
 * other is given it, which is why it can be reversed.
 */
#include "engine/actions/Rotate.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) { return createAutoreleased<RotateTo>(duration, degrees); }

bool RotateTo::init(float duration, float degrees) {
    m_end = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Start within (-360, 360) and turn at most half a circle.
    m_start = std::fmod(target->getRotation(), 360.0f);
    m_delta = m_end - m_start;
    // From 350 to 10 the difference is -340, which becomes +20: the node turns on to 370, not back
    // to 10.
    if (m_delta > 180.0f) {
        m_delta -= 360.0f;
    } else if (m_delta < -180.0f) {
        m_delta += 360.0f;
    }
}

void RotateTo::update(float t) {
    if (m_target) {
        m_target->setRotation(m_start + m_delta * t);
    }
}

RotateBy* RotateBy::create(float duration, float degrees) { return createAutoreleased<RotateBy>(duration, degrees); }

bool RotateBy::init(float duration, float degrees) {
    m_delta = degrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Not wrapped, so turns add up: 350 by 20 ends at 370.
    m_start = target->getRotation();
}

void RotateBy::update(float t) {
    if (m_target) {
        m_target->setRotation(m_start + m_delta * t);
    }
}

FiniteTimeAction* RotateBy::reverse() const { return create(m_duration, -m_delta); }

}  // namespace engine
