// The scissor box in design points (world coordinates of the running scene): what a node that
// cuts its children to a rectangle calls around drawing them. Boxes nest: an inner box stays
// inside the outer one, and popping restores the outer one.
#pragma once

#include "engine/math/Geometry.h"
#include "engine/render/Renderer.h"

namespace engine {

void pushScissorBoxInPoints(Renderer& renderer, const Rect& worldRect);
void popScissorBox(Renderer& renderer);

// The frame-pixel rectangle that covers `rect` of a node drawn with `transform`.
Rect frameBoundsOf(const Rect& rect, const AffineTransform& transform);

}  // namespace engine
