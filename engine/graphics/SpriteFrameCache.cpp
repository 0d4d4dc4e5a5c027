#include "engine/graphics/SpriteFrameCache.h"

#include <algorithm>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/graphics/SpriteSheetReader.h"
#include "engine/graphics/TextureCache.h"
#include "engine/render/Surface.h"

namespace engine {
namespace {

// Keeps the slash, so a file name can be appended directly: "ui/menu.plist" gives "ui/", and
// "menu.plist" gives an empty string.
std::string folderOf(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(name.substr(0, slash + 1));
}

// A frame stored turned clockwise becomes its own upright texture, so drawing never rotates.
Texture* uprightCopy(const Texture& sheet, const FrameDescription& frame) {
    const Rect& stored = frame.rect;
    // Stored turned, the frame is h wide and w high. Tested as floats first, so NaN fails too.
    if (!(stored.minX() >= 0 && stored.minY() >= 0 && stored.minX() + stored.size.height <= static_cast<float>(sheet.pixelsWide()) &&
          stored.minY() + stored.size.width <= static_cast<float>(sheet.pixelsHigh()))) {
        return nullptr;
    }
    const int width = static_cast<int>(stored.size.width);
    const int height = static_cast<int>(stored.size.height);
    const int left = static_cast<int>(stored.minX());
    const int top = static_cast<int>(stored.minY());
    SurfacePtr surface = createSurface(width, height);
    if (!surface) {
        return nullptr;
    }
    const SDL_Surface& source = sheet.surface();
    for (int y = 0; y < height; ++y) {
        // Rows are found through the pitch, in bytes, because SDL may pad them beyond width * 4.
        auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < width; ++x) {
            const auto* sourceRow = static_cast<const uint8_t*>(source.pixels) + static_cast<ptrdiff_t>(top + x) * source.pitch;
            // Undoes the clockwise turn: upright x runs down the stored rows and upright y runs
            // from right to left. With height 20, the upright top-left pixel comes from column
            // left + 19 of row top, and the bottom-left one from column left.
            row[x] = reinterpret_cast<const Uint32*>(sourceRow)[left + height - 1 - y];
        }
    }
    return Texture::create(std::move(surface), sheet.name() + "#" + frame.name);
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::shared() {
    static SpriteFrameCache cache;
    return cache;
}

// No key is kept here; the texture cache is what opens the archives.
void SpriteFrameCache::setArchiveKey(const ArchiveKey& key) { TextureCache::shared().setArchiveKey(key); }

bool SpriteFrameCache::addSpriteFramesWithFile(std::string_view plistName) { return addSpriteFramesWithFile(plistName, {}); }

bool SpriteFrameCache::addSpriteFramesWithFile(std::string_view plistName, std::string_view textureName) {
    // Only the list name is compared, so a repeated call with another texture name succeeds
    // without switching textures.
    if (m_loadedLists.contains(plistName)) {
        return true;
    }
    const auto xml = FileUtils::shared().readText(plistName);
    if (!xml) {
        log("SpriteFrameCache: frame list \"%.*s\" not found", static_cast<int>(plistName.size()), plistName.data());
        return false;
    }
    return addSheet(plistName, *xml, textureName);
}

bool SpriteFrameCache::addSheet(std::string_view plistName, const std::string& xml, std::string_view textureName) {
    const std::string listName(plistName);
    std::string error;
    const auto sheet = readSpriteSheet(xml, error);
    if (!sheet) {
        log("SpriteFrameCache: cannot read \"%s\": %s", listName.c_str(), error.c_str());
        return false;
    }
    // A texture name given by the caller is used as it stands; only the name from the list's
    // metadata gets the list's folder in front.
    const std::string texturePath = textureName.empty() ? folderOf(plistName) + sheet->textureFileName : std::string(textureName);
    Texture* texture = TextureCache::shared().addImage(texturePath);
    if (!texture) {
        log("SpriteFrameCache: texture \"%s\" of \"%s\" is missing or damaged", texturePath.c_str(), listName.c_str());
        return false;
    }
    for (const FrameDescription& description : sheet->frames) {
        SpriteFrame* frame = nullptr;
        if (description.rotated) {
            Texture* upright = uprightCopy(*texture, description);
            frame = upright ? SpriteFrame::create(upright, Rect({0, 0}, description.rect.size), description.offset,
                                                  description.originalSize)
                            : nullptr;
        } else {
            frame = SpriteFrame::create(texture, description.rect, description.offset, description.originalSize);
        }
        // One bad frame does not fail the sheet: it is logged and skipped, and the rest are still
        // added.
        if (!frame) {
            log("SpriteFrameCache: frame \"%s\" of \"%s\" is malformed or lies outside its texture", description.name.c_str(),
                listName.c_str());
            continue;
        }
        // A name already present is replaced along with its owner, so removing the earlier list
        // later leaves this frame alone.
        m_frames.insert_or_assign(description.name, CachedFrame{RefPtr<SpriteFrame>(frame), listName});
    }
    // Recorded last, so a list whose parsing or texture failed is tried again on the next call.
    m_loadedLists.insert_or_assign(listName, texturePath);
    return true;
}

// The cache keeps its own reference; a caller that needs the frame after its list is removed must
// hold one too.
SpriteFrame* SpriteFrameCache::spriteFrameByName(std::string_view name) const {
    const auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second.frame.get();
}

void SpriteFrameCache::removeSpriteFramesFromFile(std::string_view plistName) {
    const auto list = m_loadedLists.find(plistName);
    if (list == m_loadedLists.end()) {
        return;
    }
    std::erase_if(m_frames, [&](const auto& entry) { return entry.second.listName == plistName; });
    // Copied because erasing the entry destroys the string that the iterator refers to.
    const std::string texturePath = list->second;
    m_loadedLists.erase(list);
    // Runs after the erase, so the removed list does not count as a user of its own texture.
    const bool shared = std::any_of(m_loadedLists.begin(), m_loadedLists.end(),
                                    [&](const auto& other) { return other.second == texturePath; });
    if (!shared) {
        TextureCache::shared().removeTexture(texturePath);
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    m_frames.clear();
    m_loadedLists.clear();
}

}  // namespace engine
