// Reads the frame list of a sprite sheet (".plist", formats 2 and 3) into frame descriptions.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Geometry.h"

namespace engine {

struct FrameDescription {
    std::string name;
    Rect rect;  // texture pixels from the top-left, upright size (a rotated frame covers h x w)
    bool rotated = false;  // stored turned 90 degrees clockwise
    Vec2 offset;
    Size originalSize;
};

struct SpriteSheetDescription {
    std::string textureFileName;  // as the list names it, relative to the list's folder
    std::vector<FrameDescription> frames;
};

// Nothing, with `error` set, for anything but a frame list of format 2 or 3.
std::optional<SpriteSheetDescription> readSpriteSheet(std::string_view xml, std::string& error);

}  // namespace engine
