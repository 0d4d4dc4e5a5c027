#include "Widget/AvatarTextures.h"

#include <algorithm>
#include <span>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/Surface.h"

AvatarTextures& AvatarTextures::shared() {
    static AvatarTextures textures;
    return textures;
}

engine::Texture* AvatarTextures::textureForFile(const std::string& path) {
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&path](const Entry& e) { return e.path == path; });
    if (found != m_entries.end()) {
        m_entries.splice(m_entries.begin(), m_entries, found);
        return found->texture.get();
    }
    const std::optional<std::vector<uint8_t>> bytes = engine::FileUtils::shared().readBytes(path);
    if (!bytes) {
        return nullptr;
    }
    std::string reason;
    engine::SurfacePtr picture = engine::decodeImage(*bytes, reason, kPicturePixels);
    if (!picture) {
        engine::log("AvatarTextures: %s is not used (%s)", path.c_str(), reason.c_str());
        return nullptr;
    }
    return keep(path, std::move(picture));
}

engine::Texture* AvatarTextures::keep(const std::string& path, engine::SurfacePtr picture) {
    forget(path);
    const uint64_t pixels = static_cast<uint64_t>(picture->w) * static_cast<uint64_t>(picture->h);
    engine::Texture* texture = engine::Texture::create(std::move(picture), path);
    if (!texture) {
        return nullptr;
    }
    m_entries.push_front(Entry{path, engine::RefPtr<engine::Texture>(texture), pixels});
    m_pixels += pixels;
    trimToBudget();
    return texture;
}

void AvatarTextures::clear() {
    m_entries.clear();
    m_pixels = 0;
}

void AvatarTextures::forget(const std::string& path) {
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&path](const Entry& e) { return e.path == path; });
    if (found != m_entries.end()) {
        m_pixels -= found->pixels;
        m_entries.erase(found);
    }
}

void AvatarTextures::trimToBudget() {
    // The newest always stays: it is the one about to be shown.
    while (m_pixels > kCachePixels && m_entries.size() > 1) {
        m_pixels -= m_entries.back().pixels;
        m_entries.pop_back();
    }
}
