// Turns a node out of the screen plane, as if a camera orbited it on a sphere: the camera sits
// at polar angle z (0 = straight in front) and azimuth x (0 = the turn is about the vertical
// axis, 90 = about the horizontal axis), angles in degrees moving from their start by their
// deltas. Drawn in 2D as the parallel projection of the turned node around its anchor point:
// a turn of z about the vertical axis narrows the node to cos z of its width (the mirror image
// past 90 degrees). The radius does not change an orthographic view; it is kept for the
// reverse.
#pragma once

#include "engine/scene/Action.h"

namespace engine {

class OrbitCamera : public ActionInterval {
public:
    static OrbitCamera* create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                               float angleX, float deltaAngleX);
    bool init(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ, float angleX,
              float deltaAngleX);

    void update(float t) override;
    FiniteTimeAction* reverse() const override;

private:
    float m_radius = 1.0f, m_deltaRadius = 0.0f;
    float m_angleZ = 0.0f, m_deltaAngleZ = 0.0f;
    float m_angleX = 0.0f, m_deltaAngleX = 0.0f;
};

}  // namespace engine
