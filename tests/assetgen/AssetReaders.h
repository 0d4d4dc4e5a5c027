// Readers for what the generator writes, independent of its writers: the CCZ container (plain
// and protected), PVR v3 textures and ".plist" frame lists.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TextureKey.h"

namespace assetgen::testing {

std::vector<std::uint8_t> readBytes(const std::filesystem::path& path);

struct CczHeader {
    std::string magic;
    std::uint16_t compression = 0;
    std::uint16_t version = 0;
    std::uint32_t reserved = 0;
    std::uint32_t length = 0;
};
CczHeader readCczHeader(const std::vector<std::uint8_t>& archive);
// The inflated content, decrypting protected archives with the key; none when it cannot be read.
std::optional<std::vector<std::uint8_t>> openCcz(const std::vector<std::uint8_t>& archive,
                                                 const TextureKey* key);

struct PvrTexture {
    std::uint32_t version = 0, flags = 0;
    std::uint64_t pixelFormat = 0;
    std::uint32_t colourSpace = 0, channelType = 0, height = 0, width = 0, depth = 0, surfaces = 0,
                  faces = 0, mipmaps = 0, metadataSize = 0;
    std::vector<std::uint8_t> pixels;  // RGBA, top row first
};
PvrTexture readPvr(const std::vector<std::uint8_t>& data);

struct FrameRect {
    int x, y, w, h;
};
struct FrameListFile {
    int format = 0;
    std::string textureFileName;
    std::string size;
    std::map<std::string, FrameRect> frames;
    std::map<std::string, std::string> rotated;  // frame name -> "true"/"false"
};
FrameListFile readFrameList(const std::filesystem::path& path);

// Mean brightness (0-255) of a frame seen over black, and the share of its pixels that are not
// transparent.
struct FrameStats {
    double brightness;
    double coverage;
};
FrameStats measureFrame(const PvrTexture& texture, const FrameRect& rect);

// An MP3 stream decoded with the encoder library's own decoder (no gapless trimming).
struct DecodedSound {
    size_t samples = 0;  // per channel
    double rms = 0;      // of 16-bit samples
    bool ok = false;
};
DecodedSound decodeMp3(const std::vector<std::uint8_t>& mp3);

}  // namespace assetgen::testing
