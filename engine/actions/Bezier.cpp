/*
 * Moves a node along a cubic curve stored as offsets from the position it had at the start.
 * BezierTo reuses that path: it keeps its absolute points aside and turns them into offsets at
 * each start.
 */
#include "engine/actions/Bezier.h"

#include "engine/scene/Node.h"

namespace engine {
namespace {

// The curve from 0 through controls a and b to end, at t.
float bezierAt(float a, float b, float end, float t) {
    const float u = 1.0f - t;
    // The term for the start point is left out because the curve begins at 0. At t = 0.5 the
    // result is 0.375a + 0.375b + 0.125end.
    return 3.0f * u * u * t * a + 3.0f * u * t * t * b + t * t * t * end;
}

}  // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return createAutoreleased<BezierBy>(duration, config);
}

bool BezierBy::init(float duration, const BezierConfig& config) {
    m_config = config;
    return initWithDuration(duration);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void BezierBy::update(float t) {
    if (!m_target) {
        return;
    }
    const float x = bezierAt(m_config.controlPoint1.x, m_config.controlPoint2.x, m_config.endPosition.x, t);
    const float y = bezierAt(m_config.controlPoint1.y, m_config.controlPoint2.y, m_config.endPosition.y, t);
    m_target->setPosition(m_start + Vec2(x, y));
}

FiniteTimeAction* BezierBy::reverse() const {
    // The way back starts at the old end, so the controls swap places and shift by -end. End (10,
    // 0) with controls (2, 5) and (8, 5) becomes end (-10, 0) with controls (-2, 5) and (-8, 5).
    const Vec2 back = m_config.endPosition * -1.0f;
    return create(m_duration, {back, m_config.controlPoint2 + back, m_config.controlPoint1 + back});
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return createAutoreleased<BezierTo>(duration, config);
}

bool BezierTo::init(float duration, const BezierConfig& config) {
    m_absolute = config;
    return BezierBy::init(duration, config);
}

void BezierTo::startWithTarget(Node* target) {
    // Must come first: it sets m_start, which the offsets below are measured from.
    BezierBy::startWithTarget(target);
    m_config = {m_absolute.endPosition - m_start, m_absolute.controlPoint1 - m_start,
                m_absolute.controlPoint2 - m_start};
}

void BezierTo::update(float t) {
    if (m_target && t >= 1.0f) {
        m_target->setPosition(m_absolute.endPosition);
        return;
    }
    BezierBy::update(t);
}

// Bypasses BezierBy's version, which would read m_config as offsets although it holds absolute
// points until the first start.
FiniteTimeAction* BezierTo::reverse() const { return FiniteTimeAction::reverse(); }

}  // namespace engine
