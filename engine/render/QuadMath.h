// What the SDL renderers ask of a quad before drawing it: whether it draws at all, whether it
// stays upright, and how its corners land on whole frame pixels.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/Geometry.h"

namespace engine::quad {

// Halves away from zero, as std::lround does, without the library call (eight per quad). Exact:
// a float plus one half is exact as a double. Far-off values stop at the ends of int.
inline int roundToPixel(float value) {
    const double shifted = static_cast<double>(value) + (value < 0.0f ? -0.5 : 0.5);
    return static_cast<int>(std::clamp(shifted, -2147483648.0, 2147483647.0));
}

// A node scaled to nothing, or moved to NaN or infinity, draws nothing.
inline bool isDrawable(const Rect& rect, const AffineTransform& t) {
    for (const float value : {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height, t.a, t.b, t.c, t.d, t.tx, t.ty}) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    return t.a * t.d - t.b * t.c != 0.0f;
}

inline bool isUprightScaling(const AffineTransform& t) {
    constexpr float kEpsilon = 1e-5f;
    return std::fabs(t.b) < kEpsilon && std::fabs(t.c) < kEpsilon && t.a > 0.0f && t.d > 0.0f;
}

// Turned and scaled, but neither skewed nor mirrored: the axes stay square to each other.
inline bool isTurnedScaling(const AffineTransform& t) {
    const float scale = std::fabs(t.a) + std::fabs(t.b) + std::fabs(t.c) + std::fabs(t.d);
    return std::fabs(t.a * t.c + t.b * t.d) < 1e-4f * scale * scale && t.a * t.d - t.b * t.c > 0.0f;
}

// Whole pixels, counted from the top-left corner as SDL counts them.
struct PixelBox {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool isEmpty() const { return w <= 0 || h <= 0; }
};

// An upright rectangle snapped to whole frame pixels: both renderers place it alike.
inline PixelBox uprightBox(const Rect& rect, const AffineTransform& t, int frameHeight) {
    const Vec2 low = t.apply(rect.origin);
    const Vec2 high = t.apply({rect.maxX(), rect.maxY()});
    return {roundToPixel(low.x), frameHeight - roundToPixel(high.y), roundToPixel(high.x) - roundToPixel(low.x),
            roundToPixel(high.y) - roundToPixel(low.y)};
}

// A texture part snapped to whole texels.
inline PixelBox sourceBox(const Rect& source) {
    return {roundToPixel(source.minX()), roundToPixel(source.minY()), roundToPixel(source.maxX()) - roundToPixel(source.minX()),
            roundToPixel(source.maxY()) - roundToPixel(source.minY())};
}

}  // namespace engine::quad
