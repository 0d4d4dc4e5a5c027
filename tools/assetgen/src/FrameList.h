// The ".plist" frame list (XML property list, format 2) that names the frames of a texture.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

struct FrameEntry {
    std::string name;
    int x, y, w, h;  // untrimmed, unrotated rectangle in the texture
};

std::string encodeFrameList(const std::vector<FrameEntry>& frames, const std::string& textureFile,
                            int textureWidth, int textureHeight);

}  // namespace assetgen
