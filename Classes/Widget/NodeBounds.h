// Where a branch of the scene draws, in world points, and fitting such a branch into a
// rectangle of the screen: the screens' pieces are laid out for 960 x 640 and some design areas
// have less room.
#pragma once

#include <optional>

#include "engine/math/Geometry.h"
#include "engine/scene/Node.h"

namespace node_bounds {

// Whether the node itself puts pixels on the screen: a picture, a text, a colour.
bool drawsPicture(const engine::Node& node);

// The node's content rectangle in world points.
engine::Rect worldRect(const engine::Node& node, const engine::Rect& local);

// The union of what the visible branch under `root` draws, in world points; nothing when it
// draws nothing.
std::optional<engine::Rect> drawnBounds(const engine::Node& root);

// Shrinks `node` (never enlarges it) until what it draws fits `area`, and moves it so that it
// stands in the middle of `area` horizontally and vertically. Its parent must not be scaled.
void fitInto(engine::Node& node, const engine::Rect& area);

}  // namespace node_bounds
