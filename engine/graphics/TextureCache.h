// Textures by file name: PNG and JPEG pictures, and ".pvr.ccz" sprite-sheet textures (plain or
// protected). A file is decoded once and shared until `removeUnusedTextures`, or until the file
// changes on disk (a downloaded picture written again under the same name).
#pragma once

#include <filesystem>
#include <map>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/graphics/ArchiveKey.h"
#include "engine/render/Texture.h"

namespace engine {

// A file read and decoded into pixels, away from the cache (see TextureCache::preparePicture).
struct PreparedPicture {
    std::string name;
    std::string path;
    std::filesystem::file_time_type modified;
    std::uintmax_t size = 0;
    bool read = false;   // the file could be read
    SurfacePtr surface;  // null when it could not be read or decoded
    std::string error;   // why it did not decode
};

class TextureCache {
public:
    // What decoding needs to know, copied so that a worker thread reads no cache state.
    struct DecodeSettings {
        std::optional<ArchiveKey> archiveKey;
        bool compressedPremultiplied = false;
    };

    static TextureCache& shared();

    DecodeSettings decodeSettings() const { return {m_archiveKey, m_compressedPremultiplied}; }
    // Reads and decodes the file at `path` (a full path) as `name` would be: touches no engine
    // object, so it may run on any thread.
    static PreparedPicture preparePicture(std::string name, std::string path, const DecodeSettings& settings);
    // Main thread: the texture of a prepared picture, kept as `addImage` keeps its own; null,
    // with a log line, when it did not decode. A name already loaded from the same file keeps
    // its texture.
    Texture* addPrepared(PreparedPicture picture);

    // Null, with a log line naming the file and the reason, when it is missing or does not decode.
    Texture* addImage(std::string_view name);
    // Already loaded, or null; never reads a file.
    Texture* textureForName(std::string_view name) const;
    // The names of the textures held, in order.
    std::vector<std::string> names() const;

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
    static SurfacePtr decodeSheetTexture(const std::vector<uint8_t>& bytes, const DecodeSettings& settings, std::string& error);
    // The entry of `name` when it was read from `path` as that file stands now.
    const Entry* currentEntry(std::string_view name, const std::string& path) const;

    std::map<std::string, Entry, std::less<>> m_textures;
    std::optional<ArchiveKey> m_archiveKey;
    bool m_compressedPremultiplied = false;
};

}  // namespace engine
