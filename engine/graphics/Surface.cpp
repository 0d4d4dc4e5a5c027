#include "engine/graphics/Surface.h"

#include <SDL_image.h>

#include <algorithm>
#include <vector>

namespace engine {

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
        // Set explicitly because a source without alpha, such as a JPEG, would not bring blending
        // along.
        SDL_SetSurfaceBlendMode(converted.get(), SDL_BLENDMODE_BLEND);
    }
    return converted;
}

SurfacePtr decodeImage(std::span<const uint8_t> bytes, std::string& error) {
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) {
        error = SDL_GetError();
        return nullptr;
    }
    const SurfacePtr decoded(IMG_Load_RW(stream, 1));
    if (!decoded) {
        error = IMG_GetError();
        return nullptr;
    }
    SurfacePtr converted = convertSurface(decoded.get());
    if (!converted) {
        error = SDL_GetError();
    }
    return converted;
}

Color4B readPixel(const SDL_Surface& surface, int x, int y) {
    // Outside the surface the answer is transparent black, so callers may probe any coordinate.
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
            // Alpha 0 has no colour to recover and would divide by zero; at 255 both forms are
            // equal.
            if (alpha == 0 || alpha == 255) {
                continue;
            }
            const auto channel = [&](int shift) {
                // Adding alpha / 2 rounds to nearest: value 64 at alpha 128 gives (16320 + 64) /
                // 128 = 128. A value above its alpha is not validly premultiplied and would pass
                // 255, so it is capped before it spills into the next channel.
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
            const Uint32 s = from[sx];
            const int sa = static_cast<int>((s >> 24) * alphaScale) >> 8;
            if (sa == 0) {
                continue;
            }
            const Uint32 d = to[sx + x];
            const int da = static_cast<int>(d >> 24);
            // Premultiplied sums, divided back by the resulting alpha.
            const int keep = da * (255 - sa) / 255;
            const int outAlpha = sa + keep;
            const auto mix = [&](int shift) {
                const int value = (static_cast<int>((s >> shift) & 0xff) * sa + static_cast<int>((d >> shift) & 0xff) * keep) / outAlpha;
                return static_cast<Uint32>(std::min(value, 255)) << shift;
            };
            to[sx + x] = (static_cast<Uint32>(outAlpha) << 24) | mix(16) | mix(8) | mix(0);
        }
    }
}

void blurAlpha(SDL_Surface& surface, int radius) {
    if (radius <= 0) {
        return;
    }
    const int width = surface.w, height = surface.h;
    std::vector<int> alpha(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            alpha[static_cast<std::size_t>(y) * width + x] = static_cast<int>(rowOf(surface, y)[x] >> 24);
        }
    }
    std::vector<int> pass(alpha.size());
    const int box = 2 * radius + 1;
    const auto blurLine = [&](const std::vector<int>& in, std::vector<int>& out, int count, int length, int stride, int step) {
        for (int line = 0; line < count; ++line) {
            const std::size_t base = static_cast<std::size_t>(line) * stride;
            for (int i = 0; i < length; ++i) {
                int sum = 0;
                for (int k = std::max(0, i - radius); k <= std::min(length - 1, i + radius); ++k) {
                    sum += in[base + static_cast<std::size_t>(k) * step];
                }
                out[base + static_cast<std::size_t>(i) * step] = sum / box;
            }
        }
    };
    blurLine(alpha, pass, height, width, width, 1);
    blurLine(pass, alpha, width, height, 1, width);
    for (int y = 0; y < height; ++y) {
        Uint32* row = rowOf(surface, y);
        for (int x = 0; x < width; ++x) {
            row[x] = (static_cast<Uint32>(alpha[static_cast<std::size_t>(y) * width + x]) << 24) | (row[x] & 0x00ffffffu);
        }
    }
}

}  // namespace engine
