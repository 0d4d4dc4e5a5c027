#include "engine/graphics/CoveragePlane.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

// Where the processor has AVX2, the loops run twice as wide (chosen once, when the program loads).
// On AArch64 every core has NEON, so the one build is vectorised with it (16-byte lanes) and needs
// no second copy. Not under ThreadSanitizer: the choice runs while the program is relocated,
// before its runtime is up, and crashes there.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define LANTERNA_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define LANTERNA_THREAD_SANITIZER 1
#endif
#if defined(__x86_64__) && defined(__has_attribute) && !defined(LANTERNA_THREAD_SANITIZER)
#if __has_attribute(target_clones)
#define LANTERNA_PIXEL_LOOP __attribute__((target_clones("avx2", "default")))
#endif
#endif
#ifndef LANTERNA_PIXEL_LOOP
#define LANTERNA_PIXEL_LOOP
#endif

namespace engine {

namespace {

// A glyph row of at least one word: OR gives the same bytes twice over, so the last word may
// overlap the one before it and no byte is left for a loop of its own. The last word is read
// before anything is stored, so that no load waits on a store it half overlaps.
template <typename Word>
void orRow(uint8_t* out, const uint8_t* in, int width) {
    constexpr int kWord = sizeof(Word);
    const auto orWord = [](uint8_t* to, const uint8_t* from) {
        Word into, add;
        std::memcpy(&into, to, sizeof into);
        std::memcpy(&add, from, sizeof add);
        return into | add;
    };
    const Word last = orWord(out + width - kWord, in + width - kWord);
    for (int i = 0; i + kWord < width; i += kWord) {
        const Word word = orWord(out + i, in + i);
        std::memcpy(out + i, &word, sizeof word);
    }
    std::memcpy(out + width - kWord, &last, sizeof last);
}

using Bytes16 = uint8_t __attribute__((vector_size(16)));

}  // namespace

LANTERNA_PIXEL_LOOP void orCoverage(const AlphaPlane& plane, const CoverageBlock& block, int x, int y, const PixelBox& clip) {
    const int left = std::max({x, clip.x, 0}), right = std::min({x + block.width, clip.right(), plane.width});
    const int top = std::max({y, clip.y, 0}), bottom = std::min({y + block.rows, clip.bottom(), plane.height});
    const int width = right - left;
    for (int row = top; row < bottom && width > 0; ++row) {
        const uint8_t* in = block.pixels + static_cast<std::ptrdiff_t>(row - y) * block.pitch + (left - x);
        uint8_t* out = plane.pixels + static_cast<std::ptrdiff_t>(row) * plane.pitch + left;
        if (width >= 16) {
            orRow<Bytes16>(out, in, width);
        } else if (width >= 8) {
            orRow<uint64_t>(out, in, width);
        } else if (width >= 4) {
            orRow<uint32_t>(out, in, width);
        } else {
            for (int i = 0; i < width; ++i) {
                out[i] |= in[i];
            }
        }
    }
}

LANTERNA_PIXEL_LOOP void coverOver(const AlphaPlane& destination, const AlphaPlane& source, int x, int y) {
    const int firstX = std::max(0, -x), lastX = std::min(source.width, destination.width - x);
    const int firstY = std::max(0, -y), lastY = std::min(source.height, destination.height - y);
    for (int sy = firstY; sy < lastY; ++sy) {
        const uint8_t* from = source.pixels + static_cast<std::ptrdiff_t>(sy) * source.pitch;
        uint8_t* to = destination.pixels + static_cast<std::ptrdiff_t>(sy + y) * destination.pitch + x;
        for (int sx = firstX; sx < lastX; ++sx) {
            const int sa = from[sx], da = to[sx];
            if (sa != 0) {
                to[sx] = static_cast<uint8_t>(sa + da * (255 - sa) / 255);
            }
        }
    }
}

// With m = floor(2^k / box) + 1, (sum * m) >> k is sum / box while 255 * box * box < 2^k: k = 16
// covers boxes up to 16 (m fits 16 bits from a box of 2 on), k = 24 boxes below 256.
BoxDivisor::BoxDivisor(int box)
    : m_box(box),
      m_small(static_cast<uint16_t>((1u << 16) / static_cast<uint32_t>(box) + 1)),
      m_any((1u << 24) / static_cast<uint32_t>(box) + 1) {}

namespace {

// The common boxes with their width known to the compiler: the sum of each window stays in
// 16-bit lanes of registers.
template <int kBox>
void blurAcrossBox(const uint8_t* in, uint8_t* out, int width, const BoxDivisor& divide) {
    static_assert(kBox >= 3 && kBox <= 16);
    for (int x = 0; x < width; ++x) {
        uint16_t sum = 0;
        for (int k = 0; k < kBox; ++k) {
            sum = static_cast<uint16_t>(sum + in[x + k]);
        }
        out[x] = static_cast<uint8_t>(divide.small(sum));
    }
}

}  // namespace

LANTERNA_PIXEL_LOOP void blurAcross(const uint8_t* in, uint8_t* out, int width, const BoxDivisor& divide, uint16_t* sums) {
    switch (divide.box()) {
    case 1: return static_cast<void>(std::memcpy(out, in, static_cast<std::size_t>(width)));
    case 3: return blurAcrossBox<3>(in, out, width, divide);
    case 5: return blurAcrossBox<5>(in, out, width, divide);
    case 7: return blurAcrossBox<7>(in, out, width, divide);
    case 9: return blurAcrossBox<9>(in, out, width, divide);
    case 11: return blurAcrossBox<11>(in, out, width, divide);
    default: break;
    }
    for (int x = 0; x < width; ++x) {
        sums[x] = in[x];
    }
    for (int k = 1; k < divide.box(); ++k) {
        addToSums(sums, in + k, width, false);
    }
    for (int x = 0; x < width; ++x) {
        out[x] = static_cast<uint8_t>(divide.any(sums[x]));
    }
}

LANTERNA_PIXEL_LOOP void addToSums(uint16_t* sums, const uint8_t* in, int width, bool subtract) {
    if (subtract) {
        for (int x = 0; x < width; ++x) {
            sums[x] = static_cast<uint16_t>(sums[x] - in[x]);
        }
    } else {
        for (int x = 0; x < width; ++x) {
            sums[x] = static_cast<uint16_t>(sums[x] + in[x]);
        }
    }
}

LANTERNA_PIXEL_LOOP void writeWhiteText(const uint8_t* coverage, uint32_t* out, int width) {
    for (int x = 0; x < width; ++x) {
        const uint32_t alpha = coverage[x];
        out[x] = (alpha << 24) | (alpha != 0 ? 0x00ffffffu : 0u);
    }
}

LANTERNA_PIXEL_LOOP void writeShadow(uint16_t* sums, const uint8_t* entering, const uint8_t* leaving, uint32_t* out, int width,
                                     const BoxDivisor& divide, uint32_t alphaScale) {
    if (divide.isSmall()) {
        const auto scale = static_cast<uint16_t>(alphaScale);
        for (int x = 0; x < width; ++x) {
            // At most 255 * 256: the product fits 16-bit lanes.
            const auto alpha = static_cast<uint16_t>(static_cast<uint16_t>(divide.small(sums[x]) * scale) >> 8);
            out[x] = static_cast<uint32_t>(alpha) << 24;
            sums[x] = static_cast<uint16_t>(sums[x] + entering[x] - leaving[x]);
        }
    } else {
        for (int x = 0; x < width; ++x) {
            out[x] = ((divide.any(sums[x]) * alphaScale) >> 8) << 24;
            sums[x] = static_cast<uint16_t>(sums[x] + entering[x] - leaving[x]);
        }
    }
}

namespace {

// White text of coverage `text` over a black shadow of alpha `shadow`, as compositing the two
// straight-alpha pixels gives it; white where nothing of the shadow shows.
uint32_t textOverShadow(uint32_t text, uint32_t shadow) {
    const uint32_t alpha = text + shadow * (255 - text) / 255;
    const uint32_t grey = alpha == 0 ? 0 : 255 * text / alpha;
    return alpha << 24 | grey * 0x010101u;
}

// Every composite of a coverage and a shadow alpha, made once: 256 KiB, read mostly at the few
// coverages of glyph edges.
const uint32_t* textOverShadowTable() {
    static const std::vector<uint32_t> table = [] {
        std::vector<uint32_t> pixels(256 * 256);
        for (uint32_t text = 0; text < 256; ++text) {
            for (uint32_t shadow = 0; shadow < 256; ++shadow) {
                pixels[text << 8 | shadow] = textOverShadow(text, shadow);
            }
        }
        return pixels;
    }();
    return table.data();
}

}  // namespace

LANTERNA_PIXEL_LOOP void writeTextOverShadow(const uint8_t* coverage, uint32_t* out, int width) {
    const uint32_t* composite = textOverShadowTable();
    const auto writeRun = [&](int from, int to) {
        for (int x = from; x < to; ++x) {
            out[x] = composite[static_cast<uint32_t>(coverage[x]) << 8 | out[x] >> 24];
        }
    };
    // Eight pixels at a time, most of them clear (the shadow shows alone) or solid (white): only
    // those across a glyph's edge look the composite up.
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        uint64_t run = 0;
        std::memcpy(&run, coverage + x, sizeof run);
        if (run == 0) {
            continue;
        }
        if (run == ~uint64_t{0}) {
            std::fill_n(out + x, 8, 0xffffffffu);
        } else {
            writeRun(x, x + 8);
        }
    }
    writeRun(x, width);
}

}  // namespace engine
