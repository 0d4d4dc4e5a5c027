/*
 * Maps names to decoded textures and loads a file again when its resolved path or its stamp no
 * longer matches the entry. addImage chooses between the cached entry and load, which reads the
 * file, picks a decoder by the name's ending and stores the result. The archive key and the
 * premultiplied setting are read while decoding, so they must be set before the sheets are loaded;
 * cached entries keep their pixels.
 */
#include "engine/graphics/TextureCache.h"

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

TextureCache::FileStamp TextureCache::stampOf(const std::string& path) {
    std::error_code error;
    FileStamp stamp;
    // With an error_code these calls do not throw: a missing file yields the minimum time and the
    // largest size.
    stamp.modified = std::filesystem::last_write_time(path, error);
    stamp.size = std::filesystem::file_size(path, error);
    return stamp;
}

Texture* TextureCache::addImage(std::string_view name) {
    const std::string path = FileUtils::shared().fullPathForName(name);
    if (const auto it = m_textures.find(name); it != m_textures.end()) {
        // A loaded texture is still served when its file can no longer be found; a new path or
        // stamp falls through to load.
        if (path.empty() || (path == it->second.path && stampOf(path) == it->second.stamp)) {
            return it->second.texture.get();
        }
    }
    if (path.empty()) {
        log("TextureCache: file \"%.*s\" not found", static_cast<int>(name.size()), name.data());
        return nullptr;
    }
    return load(path, name);
}

Texture* TextureCache::load(const std::string& path, std::string_view name) {
    // Stamped before reading, so a write that lands in between leaves an outdated stamp in the
    // entry and the next addImage loads again.
    const FileStamp stamp = stampOf(path);
    const auto bytes = FileUtils::shared().readBytes(path);
    if (!bytes) {
        log("TextureCache: cannot read \"%s\"", path.c_str());
        return nullptr;
    }
    std::string error;
    SurfacePtr surface = endsWith(name, ".ccz") || endsWith(name, ".pvr") ? decodeSheetTexture(*bytes, error)
                                                                           : decodeImage(*bytes, error);
    Texture* texture = surface ? Texture::create(std::move(surface), std::string(name)) : nullptr;
    if (!texture) {
        log("TextureCache: cannot decode \"%s\": %s", path.c_str(), error.c_str());
        return nullptr;
    }
    // Reached only after decoding succeeded: a failed reload returns null and leaves the old entry
    // in the map.
    m_textures.insert_or_assign(std::string(name), Entry{RefPtr<Texture>(texture), path, stamp});
    return texture;
}

SurfacePtr TextureCache::decodeSheetTexture(const std::vector<uint8_t>& bytes, std::string& error) const {
    std::optional<std::vector<uint8_t>> payload;
    // The leading bytes, not the name, decide whether an archive is opened first.
    const bool archived = bytes.size() >= 3 && bytes[0] == 'C' && bytes[1] == 'C' && bytes[2] == 'Z';
    if (archived) {
        payload = openCczArchive(bytes, m_archiveKey, error);
        if (!payload) {
            return nullptr;
        }
    }
    PvrImage image = decodePvr(archived ? *payload : bytes, error);
    if (image.surface && (image.premultiplied || m_compressedPremultiplied)) {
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
