// Sprites of the loaded sheets' frames, placed the way every screen places its pieces.
#pragma once

#include <string>

#include "engine/graphics/Sprite.h"

namespace sheet_frames {

// A frame of the loaded sheets at `position` in `parent`; null, with a log line, when missing.
engine::Sprite* addFrame(engine::Node* parent, const std::string& frameName, const engine::Vec2& position, int zOrder = 0);

// The centre of `node`'s content, in its own coordinates.
engine::Vec2 middleOf(const engine::Node* node);

}  // namespace sheet_frames
