// The scissor box: what a node that cuts its children to a rectangle calls around drawing them.
// Boxes nest: an inner box stays inside the outer one, and popping restores the outer one.
#pragma once

#include "engine/math/Geometry.h"
#include "engine/render/Renderer.h"

namespace engine {

// Cuts drawing to `rect` of a node drawn with `transform` (node points to frame pixels).
void pushScissorBox(Renderer& renderer, const Rect& rect, const AffineTransform& transform);
void popScissorBox(Renderer& renderer);

// The frame-pixel rectangle that covers `rect` of a node drawn with `transform`.
Rect frameBoundsOf(const Rect& rect, const AffineTransform& transform);

}  // namespace engine
