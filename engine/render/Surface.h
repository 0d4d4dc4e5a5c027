// Owned SDL surfaces in the one pixel layout the engine draws with (32-bit ARGB, straight alpha),
// and decoding of PNG/JPEG bytes into it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/math/Geometry.h"
#include "engine/render/SurfacePtr.h"

namespace engine {

inline constexpr Uint32 kSurfaceFormat = SDL_PIXELFORMAT_ARGB8888;

// A cleared (transparent) surface; null only when SDL cannot allocate it.
SurfacePtr createSurface(int width, int height);
// A copy of any SDL surface in the engine's layout (the source stays the caller's); null on failure.
SurfacePtr convertSurface(SDL_Surface* source);
// The most pixels a picture of the game's content may have; pictures from outside pass less.
inline constexpr uint64_t kMaxPicturePixels = 4096ull * 4096ull;
// PNG or JPEG bytes, decoded by the kind their signature declares and by that kind's decoder
// alone; null and `error` set when they do not decode or hold more than `maxPixels`.
SurfacePtr decodeImage(std::span<const uint8_t> bytes, std::string& error, uint64_t maxPixels = kMaxPicturePixels);

Color4B readPixel(const SDL_Surface& surface, int x, int y);
// Turns premultiplied colour into straight colour in place.
void unpremultiplyAlpha(SDL_Surface& surface);
// Straight-alpha "source over destination" of `source` placed at (x, y) (top-left origin),
// its alpha scaled by `opacity` (0-1); parts outside `destination` are dropped.
void compositeOver(SDL_Surface& destination, const SDL_Surface& source, int x, int y, float opacity);
// One pixel of compositeOver, the source's alpha scaled by alphaScale / 256.
inline Uint32 overPixel(Uint32 source, Uint32 destination, int alphaScale) {
    const int sa = static_cast<int>((source >> 24) * alphaScale) >> 8;
    if (sa == 0) {
        return destination;
    }
    const int da = static_cast<int>(destination >> 24);
    const int keep = da * (255 - sa) / 255;
    if (keep == 0) {
        return (static_cast<Uint32>(sa) << 24) | (source & 0x00ffffffu);  // nothing of the destination shows
    }
    // Premultiplied sums, divided back by the resulting alpha.
    const int outAlpha = sa + keep;
    const auto mix = [&](int shift) {
        const int value = (static_cast<int>((source >> shift) & 0xff) * sa + static_cast<int>((destination >> shift) & 0xff) * keep) / outAlpha;
        return static_cast<Uint32>(value < 255 ? value : 255) << shift;
    };
    return (static_cast<Uint32>(outAlpha) << 24) | mix(16) | mix(8) | mix(0);
}

}  // namespace engine
