// Moves a node along a cubic Bézier curve from where it starts: by an offset (control points
// relative to the start) or to a point (control points in the parent's coordinates).
#pragma once

#include "engine/math/Geometry.h"
#include "engine/scene/Action.h"

namespace engine {

struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint1;
    Vec2 controlPoint2;
};

class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override;

protected:
    BezierConfig m_config;  // relative to m_start while running
    Vec2 m_start;
};

class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);

    void startWithTarget(Node* target) override;
    // Lands exactly on the end point.
    void update(float t) override;
    // None: where it came from is not known before it runs.
    FiniteTimeAction* reverse() const override;

private:
    BezierConfig m_absolute;
};

}  // namespace engine
