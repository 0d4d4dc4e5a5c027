// One TrueType font at one pixel size: its line metrics, the size of a line of text, and the
// coverage of a line exactly as SDL_ttf's blended picture of it. Plain text is set from the glyph
// cache; anything the cache does not set (other scripts, ligatures) goes through SDL_ttf.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/graphics/CoveragePlane.h"
#include "engine/graphics/GlyphCache.h"

typedef struct _TTF_Font TTF_Font;  // SDL_ttf's handle, opaque here

namespace engine {

struct LineSize {
    int width = 0;  // zero: nothing to draw
    int height = 0;
};

class Font {
public:
    // Takes `ttf` over; `glyphs` may be null (then SDL_ttf sets every line).
    Font(TTF_Font* ttf, std::unique_ptr<GlyphCache> glyphs);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // For measuring only: a style, hinting or kerning set on it would part SDL_ttf's text from
    // the glyph cache's.
    TTF_Font& ttf() const { return *m_ttf; }
    int height() const;
    int lineSkip() const;

    // The size of the line's picture.
    LineSize measureLine(const std::string& line);
    // The line's glyphs from the glyph cache; null when SDL_ttf sets the line.
    const PlacedLine* placeLine(const std::string& line);
    // The line's coverage with its picture's top-left pixel at (x, y) of `plane`, clipped; the
    // plane must be clear where the picture lies.
    void drawLine(const std::string& line, const AlphaPlane& plane, int x, int y);

private:
    void drawShapedLine(const std::string& line, const AlphaPlane& plane, int x, int y) const;

    TTF_Font* m_ttf;
    std::unique_ptr<GlyphCache> m_glyphs;
};

}  // namespace engine
