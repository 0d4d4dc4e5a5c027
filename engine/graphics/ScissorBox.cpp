#include "engine/graphics/ScissorBox.h"

#include <algorithm>

namespace engine {

Rect frameBoundsOf(const Rect& rect, const AffineTransform& transform) {
    const Vec2 corners[4] = {transform.apply(rect.origin), transform.apply({rect.maxX(), rect.minY()}),
                             transform.apply({rect.minX(), rect.maxY()}), transform.apply({rect.maxX(), rect.maxY()})};
    // All four corners count, since a flip or turn can make another corner the extreme: y mapped
    // to 100 - y turns 10 and 30 into 90 and 70.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void pushScissorBox(Renderer& renderer, const Rect& rect, const AffineTransform& transform) {
    renderer.pushScissor(frameBoundsOf(rect, transform));
}

void popScissorBox(Renderer& renderer) { renderer.popScissor(); }

}  // namespace engine
