// Texture archives: a PVR v3 RGBA8888 texture inside a CCZ container (zlib), optionally protected
// with AES-128-CTR ("CCZp").
#pragma once

#include <cstdint>
#include <vector>

#include "TextureKey.h"

namespace assetgen {

// PVR flag: colour is premultiplied by alpha, as the game's renderer expects of archives.
inline constexpr std::uint32_t kPvrPremultiplied = 0x02;

// A PVR v3 file of the pixels (top row first, 4 bytes R, G, B, A premultiplied).
std::vector<std::uint8_t> encodePvr(int width, int height, const std::vector<std::uint8_t>& rgba);

// The CCZ container of the data; with a key the protected form, whose IV is derived from the key
// and the data so the same input always gives the same archive.
std::vector<std::uint8_t> encodeCcz(const std::vector<std::uint8_t>& data,
                                    const TextureKey* protectionKey);

}  // namespace assetgen
