// The picture of laid-out text: white text (tinted when drawn) and its dark drop shadow, in the
// engine's ARGB pixels. A painter keeps the text's coverage from one picture to the next, so that
// a line set from the glyph cache and drawn again into the same picture redoes only the columns
// from its first changed glyph on: a count-up or a clock keeps its left part.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/graphics/CoveragePlane.h"
#include "engine/graphics/GlyphCache.h"
#include "engine/graphics/TextLayout.h"
#include "engine/render/SurfacePtr.h"

namespace engine {

struct TextPicture {
    int width = 0;  // zero: nothing to draw
    int height = 0;
    Vec2 origin;  // where the picture's lower-left corner lies in content coordinates
};

TextPicture measureText(const TextLayout& layout, const TextStyle& style);

class TextPainter {
public:
    // Into a surface of the measured size; `holdsLastPicture`: the surface still holds what this
    // painter drew last.
    void paint(Font& font, const TextLayout& layout, const TextStyle& style, SDL_Surface& surface, bool holdsLastPicture);

private:
    // What a picture was drawn from, when it was one line set from the glyph cache.
    struct CachedLine {
        const Font* font = nullptr;
        TextStyle style;
        int canvasWidth = 0;
        int canvasHeight = 0;
        PixelBox box;  // the line's picture, in the text's coordinates
        std::vector<PlacedGlyph> glyphs;  // in the text's coordinates
        // Set the same way into the same picture: only glyphs may differ.
        bool isSetLike(const CachedLine& other) const;
        // Rows and columns the glyphs may cover.
        PixelBox ink(int width, int height) const;
    };

    std::vector<uint8_t> m_coverage;  // the text's, padded for the shadow's blur
    bool m_hasLast = false;
    CachedLine m_last;
    PixelBox m_lastInk;
};

struct RenderedText {
    SurfacePtr surface;
    Vec2 origin;
};

// A new picture; null when there is nothing to draw.
RenderedText renderText(Font& font, const TextLayout& layout, const TextStyle& style);

}  // namespace engine
