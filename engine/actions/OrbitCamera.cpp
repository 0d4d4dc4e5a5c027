#include "engine/actions/OrbitCamera.h"

#include <cmath>
#include <numbers>

#include "engine/scene/Node.h"

namespace engine {
namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

// Parallel projection of the node plane seen from direction e = (sin z cos x, sin z sin x,
// cos z) with the camera's up vector kept at +y.
AffineTransform viewFrom(double angleZ, double angleX) {
    const double ex = std::sin(angleZ) * std::cos(angleX);
    const double ey = std::sin(angleZ) * std::sin(angleX);
    const double ez = std::cos(angleZ);
    const double n = std::hypot(ex, ez);
    if (n < 1e-9) {
        // Looking along the up vector: the plane is seen edge-on.
        return {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    }
    // screen x = p . (ez, 0, -ex) / n ; screen y = p . (-ex ey, n^2, -ez ey) / n
    return {static_cast<float>(ez / n), static_cast<float>(-ex * ey / n), 0.0f, static_cast<float>(n), 0.0f, 0.0f};
}

}  // namespace

OrbitCamera* OrbitCamera::create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                 float angleX, float deltaAngleX) {
    return createAutoreleased<OrbitCamera>(duration, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX);
}

bool OrbitCamera::init(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ, float angleX,
                       float deltaAngleX) {
    m_radius = radius;
    m_deltaRadius = deltaRadius;
    m_angleZ = angleZ;
    m_deltaAngleZ = deltaAngleZ;
    m_angleX = angleX;
    m_deltaAngleX = deltaAngleX;
    return initWithDuration(duration);
}

void OrbitCamera::update(float t) {
    if (!m_target) {
        return;
    }
    const double z = (m_angleZ + m_deltaAngleZ * static_cast<double>(t)) * kRadiansPerDegree;
    const double x = (m_angleX + m_deltaAngleX * static_cast<double>(t)) * kRadiansPerDegree;
    m_target->setCameraTransform(viewFrom(z, x));
}

FiniteTimeAction* OrbitCamera::reverse() const {
    return create(m_duration, m_radius + m_deltaRadius, -m_deltaRadius, m_angleZ + m_deltaAngleZ, -m_deltaAngleZ,
                  m_angleX + m_deltaAngleX, -m_deltaAngleX);
}

}  // namespace engine
