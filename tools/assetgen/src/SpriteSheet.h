// A sprite sheet under construction: named pictures packed into one texture, written as the
// ".plist" frame list and its ".pvr.ccz" archive, with a ".captions" list of the captions
// lettered on its frames when there are any.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"
#include "OutputDir.h"
#include "TextureKey.h"

namespace assetgen {

class SpriteSheet {
public:
    // `path` is the asset name without extension, e.g. "ui/topbar".
    explicit SpriteSheet(std::string path) : m_path(std::move(path)) {}

    void add(const std::string& frameName, Canvas picture);
    // Writes path.plist, path.pvr.ccz and path.captions; protected with the key when one is given.
    void write(const OutputDir& out, const TextureKey* protectionKey) const;

private:
    std::string m_path;
    std::vector<std::pair<std::string, Canvas>> m_frames;
};

}  // namespace assetgen
