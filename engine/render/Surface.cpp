#include "engine/render/Surface.h"

#include "engine/render/PictureDecoders.h"
#include "engine/render/PictureHeader.h"

#include <algorithm>
#include <limits>
#include <string>

namespace engine {
namespace {

// The largest texture side the engine makes (as for sheet textures).
constexpr uint32_t kMaxPictureSide = 16384;

}  // namespace

void SurfaceDeleter::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

SurfacePtr createSurface(int width, int height) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kSurfaceFormat));
    if (surface) {
        SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_NONE);
        SDL_FillRect(surface.get(), nullptr, 0);
        SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_BLEND);
    }
    return surface;
}

SurfacePtr convertSurface(SDL_Surface* source) {
    if (!source) {
        return nullptr;
    }
    SurfacePtr converted(SDL_ConvertSurfaceFormat(source, kSurfaceFormat, 0));
    if (converted) {
        SDL_SetSurfaceBlendMode(converted.get(), SDL_BLENDMODE_BLEND);
    }
    return converted;
}

static_assert(SDL_PIXELFORMAT_BGRA32 == kSurfaceFormat, "the decoders write B, G, R, A bytes");

SurfacePtr createDecodeTarget(uint32_t width, uint32_t height) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(width), static_cast<int>(height), 32, kSurfaceFormat));
    if (surface) {
        SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_BLEND);
    }
    return surface;
}

std::string sizeRefusal(uint64_t width, uint64_t height, uint64_t maxPixels, uint32_t maxSide) {
    if (width == 0 || height == 0 || width > maxSide || height > maxSide || width * height > maxPixels) {
        return "picture of " + std::to_string(width) + "x" + std::to_string(height) + " is over its budget of " +
               std::to_string(maxPixels) + " pixels";
    }
    return {};
}

SurfacePtr decodeImage(std::span<const uint8_t> bytes, std::string& error, uint64_t maxPixels) {
    const auto header = readPictureHeader(bytes);
    if (!header) {
        error = "not a whole PNG or JPEG picture";
        return nullptr;
    }
    // The signature decides the decoder; the content is never asked what else it might be.
    return header->kind == PictureKind::Png ? decodePng(bytes, maxPixels, kMaxPictureSide, error)
                                            : decodeJpeg(bytes, maxPixels, kMaxPictureSide, error);
}

Color4B readPixel(const SDL_Surface& surface, int x, int y) {
    if (x < 0 || y < 0 || x >= surface.w || y >= surface.h) {
        return {0, 0, 0, 0};
    }
    const auto* row = static_cast<const uint8_t*>(surface.pixels) + static_cast<ptrdiff_t>(y) * surface.pitch;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], surface.format, &r, &g, &b, &a);
    return {r, g, b, a};
}

void unpremultiplyAlpha(SDL_Surface& surface) {
    for (int y = 0; y < surface.h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(surface.pixels) + static_cast<ptrdiff_t>(y) * surface.pitch);
        for (int x = 0; x < surface.w; ++x) {
            const Uint32 pixel = row[x];
            const Uint32 alpha = pixel >> 24;
            if (alpha == 0 || alpha == 255) {
                continue;
            }
            const auto channel = [&](int shift) {
                const Uint32 value = (((pixel >> shift) & 0xff) * 255 + alpha / 2) / alpha;
                return (value > 255 ? 255u : value) << shift;
            };
            row[x] = (alpha << 24) | channel(16) | channel(8) | channel(0);
        }
    }
}

namespace {

Uint32* rowOf(SDL_Surface& surface, int y) {
    return reinterpret_cast<Uint32*>(static_cast<uint8_t*>(surface.pixels) + static_cast<ptrdiff_t>(y) * surface.pitch);
}

const Uint32* rowOf(const SDL_Surface& surface, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(surface.pixels) + static_cast<ptrdiff_t>(y) * surface.pitch);
}

}  // namespace

void compositeOver(SDL_Surface& destination, const SDL_Surface& source, int x, int y, float opacity) {
    const int alphaScale = static_cast<int>(std::clamp(opacity, 0.0f, 1.0f) * 256.0f);
    const int firstX = std::max(0, -x), lastX = std::min(source.w, destination.w - x);
    const int firstY = std::max(0, -y), lastY = std::min(source.h, destination.h - y);
    for (int sy = firstY; sy < lastY; ++sy) {
        const Uint32* from = rowOf(source, sy);
        Uint32* to = rowOf(destination, sy + y);
        for (int sx = firstX; sx < lastX; ++sx) {
            to[sx + x] = overPixel(from[sx], to[sx + x], alphaScale);
        }
    }
}

}  // namespace engine
