// Planes of coverage (one byte a pixel) and the pixel loops a label's picture is made of: glyphs
// combined into a line, lines laid over each other, the shadow's box blur, and the coverage
// turned into white ARGB pixels, alone or over the shadow. Labels that change every frame run
// these every frame, so they are written for the vectoriser (and built with it, see the engine's
// CMakeLists.txt); every result is the exact integer the straightforward loop gives.
#pragma once

#include <cstdint>

namespace engine {

struct AlphaPlane {
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;  // bytes from one row to the next
};

// A block of coverage bytes, rows `pitch` apart.
struct CoverageBlock {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int rows = 0;
    int pitch = 0;
};

struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool operator==(const PixelBox&) const = default;
};

// ORs the block into the plane with its top-left pixel at (x, y), clipped to the plane and to
// `clip`: SDL_ttf combines the glyphs of one line this way.
void orCoverage(const AlphaPlane& plane, const CoverageBlock& block, int x, int y, const PixelBox& clip);
// "Source over destination" of one line's coverage over another's, white over white: only the
// alphas add up. Clipped to the destination.
void coverOver(const AlphaPlane& destination, const AlphaPlane& source, int x, int y);

// Quotients by a blur box (1 to 255 pixels) of sums of box values of 0-255, as multiplications.
class BoxDivisor {
public:
    static constexpr int kWidest = 255;

    explicit BoxDivisor(int box);
    int box() const { return m_box; }
    // 16-bit lanes (a high-half multiply), exact for boxes of 2 to 16 pixels.
    bool isSmall() const { return m_box >= 2 && m_box <= 16; }
    uint16_t small(uint16_t sum) const { return static_cast<uint16_t>((static_cast<uint32_t>(sum) * m_small) >> 16); }
    uint32_t any(uint32_t sum) const { return (sum * m_any) >> 24; }

private:
    int m_box;
    uint16_t m_small;
    uint32_t m_any;
};

// out[x] = (in[x] + ... + in[x + box - 1]) / box for x in [0, width): one row of the pass across,
// `in` holding width + box - 1 values (clear past the picture's edges).
void blurAcross(const uint8_t* in, uint8_t* out, int width, const BoxDivisor& divide, uint16_t* sums);
// sums[x] += in[x] (or -= when `subtract`); a box's sums fit 16 bits.
void addToSums(uint16_t* sums, const uint8_t* in, int width, bool subtract);

// White pixels of the coverage's alpha; clear pixels keep no colour.
void writeWhiteText(const uint8_t* coverage, uint32_t* out, int width);
// Black pixels of alpha (sums[x] / box) * alphaScale / 256: one row of the pass down. The box
// then moves a row down, in the same pass: sums[x] += entering[x] - leaving[x].
void writeShadow(uint16_t* sums, const uint8_t* entering, const uint8_t* leaving, uint32_t* out, int width, const BoxDivisor& divide,
                 uint32_t alphaScale);
// The white text over the black shadow `out` already holds, as compositing the two straight-alpha
// pixels gives it.
void writeTextOverShadow(const uint8_t* coverage, uint32_t* out, int width);

}  // namespace engine
