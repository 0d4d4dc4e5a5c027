#include "SpriteSheet.h"

#include <stdexcept>

#include "FrameList.h"
#include "ShelfPacker.h"
#include "TextureArchive.h"

namespace assetgen {

namespace {

constexpr int kPadding = 2;  // keeps linear filtering from bleeding neighbours into a frame

}  // namespace

void SpriteSheet::add(const std::string& frameName, Canvas picture) {
    // The check comes first, so a repeated name leaves the sheet as it was.
    for (const auto& frame : m_frames) {
        if (frame.first == frameName) {
            throw std::logic_error("frame " + frameName + " added twice to " + m_path);
        }
    }
    m_frames.emplace_back(frameName, std::move(picture));
}

void SpriteSheet::write(const OutputDir& out, const TextureKey* protectionKey) const {
    std::vector<Size> sizes;
    for (const auto& frame : m_frames) {
        sizes.push_back({frame.second.width(), frame.second.height()});
    }
    const Packing packing = packShelves(sizes, kPadding);
    Canvas atlas(packing.width, packing.height);
    std::vector<FrameEntry> entries;
    cairo_set_operator(atlas.cr(), CAIRO_OPERATOR_SOURCE);
    for (size_t i = 0; i < m_frames.size(); ++i) {
        const Canvas& picture = m_frames[i].second;
        const Placement at = packing.places[i];
        cairo_set_source_surface(atlas.cr(), picture.surface(), at.x, at.y);
        cairo_rectangle(atlas.cr(), at.x, at.y, picture.width(), picture.height());
        cairo_fill(atlas.cr());
        entries.push_back({m_frames[i].first, at.x, at.y, picture.width(), picture.height()});
    }
    const std::string textureName = m_path.substr(m_path.find_last_of('/') + 1) + ".pvr.ccz";
    std::vector<PictureCaptions> captions;
    for (const auto& [name, picture] : m_frames) {
        captions.push_back({m_path + ".pvr.ccz", name, &picture.captions()});
    }
    if (const std::string list = encodeCaptionList(captions); !list.empty()) {
        out.write(m_path + ".captions", list);
    }
    out.write(m_path + ".plist",
              encodeFrameList(entries, textureName, packing.width, packing.height));
    out.write(m_path + ".pvr.ccz",
              encodeCcz(encodePvr(packing.width, packing.height, atlas.premultipliedRgba()),
                        protectionKey));
}

}  // namespace assetgen
