// Textures by file name: PNG and JPEG pictures, and ".pvr.ccz" sprite-sheet textures (plain or
// protected). A file is decoded once and shared until `removeUnusedTextures`.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Ref.h"
#include "engine/graphics/ArchiveKey.h"
#include "engine/graphics/Texture.h"

namespace engine {

class TextureCache {
public:
    static TextureCache& shared();

    // Null, with a log line naming the file and the reason, when it is missing or does not decode.
    Texture* addImage(std::string_view name);
    // Already loaded, or null; never reads a file.
    Texture* textureForName(std::string_view name) const;

    void setArchiveKey(const ArchiveKey& key) { m_archiveKey = key; }
    // Compressed sheet textures hold premultiplied colour; the engine draws straight colour.
    void setCompressedTexturesPremultiplied(bool premultiplied) { m_compressedPremultiplied = premultiplied; }

    void removeUnusedTextures();
    void removeAllTextures();

private:
    Texture* load(const std::string& path, std::string_view name);
    SurfacePtr decodeSheetTexture(const std::vector<uint8_t>& bytes, std::string& error) const;

    std::map<std::string, RefPtr<Texture>, std::less<>> m_textures;
    std::optional<ArchiveKey> m_archiveKey;
    bool m_compressedPremultiplied = false;
};

}  // namespace engine
