#include "engine/graphics/TextureCache.h"

#include <fstream>
#include <iterator>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/graphics/CczArchive.h"
#include "engine/graphics/PvrImage.h"

namespace engine {
namespace {

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::textureForName(std::string_view name) const {
    const auto it = m_textures.find(name);
    return it == m_textures.end() ? nullptr : it->second.texture.get();
}

std::vector<std::string> TextureCache::names() const {
    std::vector<std::string> held;
    for (const auto& entry : m_textures) {
        held.push_back(entry.first);
    }
    return held;
}

TextureCache::FileStamp TextureCache::stampOf(const std::string& path) {
    std::error_code error;
    FileStamp stamp;
    // With an error_code these calls do not throw: a missing file yields the minimum time and the
    // largest size.
    stamp.modified = std::filesystem::last_write_time(path, error);
    stamp.size = std::filesystem::file_size(path, error);
    return stamp;
}

const TextureCache::Entry* TextureCache::currentEntry(std::string_view name, const std::string& path) const {
    const auto it = m_textures.find(name);
    if (it == m_textures.end() || (!path.empty() && (path != it->second.path || stampOf(path) != it->second.stamp))) {
        return nullptr;
    }
    return &it->second;
}

Texture* TextureCache::addImage(std::string_view name) {
    const std::string path = FileUtils::shared().fullPathForName(name);
    if (const Entry* entry = currentEntry(name, path)) {
        return entry->texture.get();
    }
    if (path.empty()) {
        log("TextureCache: file \"%.*s\" not found", static_cast<int>(name.size()), name.data());
        return nullptr;
    }
    return addPrepared(preparePicture(std::string(name), path, decodeSettings()));
}

PreparedPicture TextureCache::preparePicture(std::string name, std::string path, const DecodeSettings& settings) {
    PreparedPicture picture;
    const FileStamp stamp = stampOf(path);
    picture.modified = stamp.modified;
    picture.size = stamp.size;
    std::ifstream in(path, std::ios::binary);
    picture.read = static_cast<bool>(in);
    if (picture.read) {
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        picture.surface = endsWith(name, ".ccz") || endsWith(name, ".pvr") ? decodeSheetTexture(bytes, settings, picture.error)
                                                                           : decodeImage(bytes, picture.error);
    }
    picture.name = std::move(name);
    picture.path = std::move(path);
    return picture;
}

Texture* TextureCache::addPrepared(PreparedPicture picture) {
    if (const Entry* entry = currentEntry(picture.name, picture.path)) {
        return entry->texture.get();
    }
    if (!picture.read) {
        log("TextureCache: cannot read \"%s\"", picture.path.c_str());
        return nullptr;
    }
    Texture* texture = picture.surface ? Texture::create(std::move(picture.surface), picture.name) : nullptr;
    if (!texture) {
        log("TextureCache: cannot decode \"%s\": %s", picture.path.c_str(), picture.error.c_str());
        return nullptr;
    }
    m_textures.insert_or_assign(picture.name, Entry{RefPtr<Texture>(texture), picture.path, {picture.modified, picture.size}});
    return texture;
}

SurfacePtr TextureCache::decodeSheetTexture(const std::vector<uint8_t>& bytes, const DecodeSettings& settings, std::string& error) {
    std::optional<std::vector<uint8_t>> payload;
    const bool archived = bytes.size() >= 3 && bytes[0] == 'C' && bytes[1] == 'C' && bytes[2] == 'Z';
    if (archived) {
        payload = openCczArchive(bytes, settings.archiveKey, error);
        if (!payload) {
            return nullptr;
        }
    }
    PvrImage image = decodePvr(archived ? *payload : bytes, error);
    if (image.surface && (image.premultiplied || settings.compressedPremultiplied)) {
        unpremultiplyAlpha(*image.surface);
    }
    return std::move(image.surface);
}

void TextureCache::removeTexture(std::string_view name) {
    if (const auto it = m_textures.find(name); it != m_textures.end()) {
        m_textures.erase(it);
    }
}

void TextureCache::removeUnusedTextures() {
    // A count of 1 is the cache's own reference.
    std::erase_if(m_textures, [](const auto& entry) { return entry.second.texture->referenceCount() == 1; });
}

void TextureCache::removeAllTextures() { m_textures.clear(); }

}  // namespace engine
