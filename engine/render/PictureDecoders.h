// The two picture decoders, libpng and libjpeg used directly: each reads the size from its own
// header and refuses a picture above the pixel budget before any pixel is allocated, and neither
// guesses the kind from the content. Depends on SDL surfaces only.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/render/SurfacePtr.h"

namespace engine {

// Null, with `error` set, for bytes that are no whole picture of that kind or one larger than
// `maxPixels` (or wider or higher than `maxSide`). The surface is in kSurfaceFormat.
SurfacePtr decodePng(std::span<const uint8_t> bytes, uint64_t maxPixels, uint32_t maxSide, std::string& error);
SurfacePtr decodeJpeg(std::span<const uint8_t> bytes, uint64_t maxPixels, uint32_t maxSide, std::string& error);

// The surface a decoder writes its rows into, B, G, R, A bytes a pixel (kSurfaceFormat on the
// little-endian machines the engine runs on), so no second copy is made; null when SDL cannot
// allocate it.
SurfacePtr createDecodeTarget(uint32_t width, uint32_t height);

// The reason a picture of this size is refused; empty when it fits.
std::string sizeRefusal(uint64_t width, uint64_t height, uint64_t maxPixels, uint32_t maxSide);

}  // namespace engine
