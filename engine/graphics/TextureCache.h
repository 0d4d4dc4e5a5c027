// Textures by file name: PNG and JPEG pictures, and ".pvr.ccz" sprite-sheet textures (plain or
// protected). A file is decoded once and shared until `removeUnusedTextures`, or until the file
// changes on disk (a downloaded picture written again under the same name).
#pragma once

#include <filesystem>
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

    // The cache lets go of the texture; whoever still holds it (a sprite) keeps it alive.
    void removeTexture(std::string_view name);
    void removeUnusedTextures();
    void removeAllTextures();

private:
    // What a file looked like when it was read.
    struct FileStamp {
        std::filesystem::file_time_type modified;
        std::uintmax_t size = 0;
        bool operator==(const FileStamp&) const = default;
    };
    struct Entry {
        RefPtr<Texture> texture;
        std::string path;
        FileStamp stamp;
    };

    static FileStamp stampOf(const std::string& path);
    Texture* load(const std::string& path, std::string_view name);
    SurfacePtr decodeSheetTexture(const std::vector<uint8_t>& bytes, std::string& error) const;

    std::map<std::string, Entry, std::less<>> m_textures;
    std::optional<ArchiveKey> m_archiveKey;
    bool m_compressedPremultiplied = false;
};

}  // namespace engine
