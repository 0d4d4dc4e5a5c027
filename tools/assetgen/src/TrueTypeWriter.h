// A TrueType font file from glyphs drawn as straight-edged polygons: just the tables a
// renderer needs (head, hhea, maxp, OS/2, hmtx, cmap, loca, glyf, name, post), no hinting.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct FontPoint {
    int x = 0;
    int y = 0;  // font units, y up
};

// Contours run clockwise (TrueType's outer direction); overlapping ones fill as one.
using GlyphContour = std::vector<FontPoint>;

struct FontGlyph {
    char32_t codepoint = 0;  // 0: the missing-glyph picture, which must come first
    int advance = 0;
    std::vector<GlyphContour> contours;
};

struct FontDescription {
    std::string family;
    int unitsPerEm = 1000;
    int ascender = 0;
    int descender = 0;  // negative
    std::vector<FontGlyph> glyphs;
};

std::vector<std::uint8_t> writeTrueType(const FontDescription& font);

}  // namespace assetgen
