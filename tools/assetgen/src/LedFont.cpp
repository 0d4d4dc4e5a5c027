#include "LedFont.h"

#include <string>

namespace assetgen {

namespace {

// Font units (1000 to the em), y up from the baseline.
constexpr int kThickness = 100;
constexpr int kHalf = kThickness / 2;
constexpr int kGap = 14;  // between neighbouring segments, the look of a lit display
constexpr int kLeft = 70 + kHalf;
constexpr int kRight = 530 - kHalf;
constexpr int kBottom = kHalf;
constexpr int kMiddle = 380;
constexpr int kTop = 760 - kHalf;
constexpr int kDigitAdvance = 600;
constexpr int kNarrowAdvance = 300;

// A bar with pointed ends along x from x0 to x1 at height y.
GlyphContour horizontal(int x0, int x1, int y) {
    return {{x0, y}, {x0 + kHalf, y + kHalf}, {x1 - kHalf, y + kHalf}, {x1, y}, {x1 - kHalf, y - kHalf}, {x0 + kHalf, y - kHalf}};
}

// A bar with pointed ends along y from y0 to y1 at x.
GlyphContour vertical(int x, int y0, int y1) {
    return {{x, y0}, {x - kHalf, y0 + kHalf}, {x - kHalf, y1 - kHalf}, {x, y1}, {x + kHalf, y1 - kHalf}, {x + kHalf, y0 + kHalf}};
}

GlyphContour rectangle(int x0, int y0, int x1, int y1) { return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}; }

// Segments a (top) to g (middle), clockwise from the top, as on every seven-segment display.
GlyphContour segment(char name) {
    switch (name) {
        case 'a': return horizontal(kLeft + kGap, kRight - kGap, kTop);
        case 'b': return vertical(kRight, kMiddle + kGap, kTop - kGap);
        case 'c': return vertical(kRight, kBottom + kGap, kMiddle - kGap);
        case 'd': return horizontal(kLeft + kGap, kRight - kGap, kBottom);
        case 'e': return vertical(kLeft, kBottom + kGap, kMiddle - kGap);
        case 'f': return vertical(kLeft, kMiddle + kGap, kTop - kGap);
        default: return horizontal(kLeft + kGap, kRight - kGap, kMiddle);
    }
}

FontGlyph segmented(char32_t codepoint, const std::string& segments) {
    FontGlyph glyph{codepoint, kDigitAdvance, {}};
    for (const char name : segments) {
        glyph.contours.push_back(segment(name));
    }
    return glyph;
}

}  // namespace

FontDescription ledFontDescription() {
    FontDescription font{"Lanterna LED", 1000, 800, -200, {}};
    // The missing glyph: an empty box, so a character the face lacks shows as one.
    font.glyphs.push_back({0, kDigitAdvance, {rectangle(kLeft - kHalf, 0, kRight + kHalf, 760),
                                              {{kLeft + kHalf, kThickness}, {kRight - kHalf, kThickness},
                                               {kRight - kHalf, 760 - kThickness}, {kLeft + kHalf, 760 - kThickness}}}});
    const char* digitSegments[] = {"abcdef", "bc", "abged", "abgcd", "fgbc", "afgcd", "afgedc", "abc", "abcdefg", "abcdfg"};
    for (int d = 0; d < 10; ++d) {
        font.glyphs.push_back(segmented(U'0' + static_cast<char32_t>(d), digitSegments[d]));
    }
    // An S of segments with a bar through it from below the baseline to above the top.
    FontGlyph dollar = segmented(U'$', "afgcd");
    const int centre = (kLeft + kRight) / 2;
    dollar.contours.push_back(rectangle(centre - 36, -90, centre + 36, 850));
    font.glyphs.push_back(dollar);
    font.glyphs.push_back(segmented(U'-', "g"));
    font.glyphs.push_back({U'.', kNarrowAdvance, {rectangle(100, 0, 100 + kThickness, kThickness)}});
    // The dot with a tail down to the left, so it never reads as a full stop.
    font.glyphs.push_back({U',', kNarrowAdvance,
                           {{{100, kThickness}, {100 + kThickness, kThickness}, {100 + kThickness, 0}, {110, -160}, {50, -160}, {100, 0}}}});
    font.glyphs.push_back({U':', kNarrowAdvance,
                           {rectangle(100, 180, 100 + kThickness, 180 + kThickness),
                            rectangle(100, 480, 100 + kThickness, 480 + kThickness)}});
    font.glyphs.push_back({U' ', kNarrowAdvance, {}});
    return font;
}

void writeLedFont(const OutputDir& out) { out.write("fonts/LedDigits.ttf", writeTrueType(ledFontDescription())); }

}  // namespace assetgen
