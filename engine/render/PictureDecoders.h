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

// A decoder's RGBA picture in kSurfaceFormat; null, with SDL's reason in `error`, on failure.
SurfacePtr convertDecoded(SDL_Surface* rgba, std::string& error);

// The reason a picture of this size is refused; empty when it fits.
std::string sizeRefusal(uint64_t width, uint64_t height, uint64_t maxPixels, uint32_t maxSide);

}  // namespace engine
