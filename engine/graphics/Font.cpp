#include "engine/graphics/Font.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/render/Surface.h"

namespace engine {

Font::Font(TTF_Font* ttf, std::unique_ptr<GlyphCache> glyphs) : m_ttf(ttf), m_glyphs(std::move(glyphs)) {}

Font::~Font() { TTF_CloseFont(m_ttf); }

int Font::height() const { return TTF_FontHeight(m_ttf); }

int Font::lineSkip() const { return TTF_FontLineSkip(m_ttf); }

LineSize Font::measureLine(const std::string& line) {
    if (line.empty()) {
        // Zero width but a full font height, unlike the failure below, which gives zero for both.
        return {0, height()};
    }
    if (const PlacedLine* placed = placeLine(line)) {
        return {placed->width, placed->height};
    }
    LineSize size;
    if (TTF_SizeUTF8(m_ttf, line.c_str(), &size.width, &size.height) != 0) {
        return {};
    }
    return size;
}

const PlacedLine* Font::placeLine(const std::string& line) { return m_glyphs && !line.empty() ? m_glyphs->placeLine(line) : nullptr; }

void Font::drawLine(const std::string& line, const AlphaPlane& plane, int x, int y) {
    const PlacedLine* placed = placeLine(line);
    if (!placed) {
        drawShapedLine(line, plane, x, y);
        return;
    }
    for (const PlacedGlyph& glyph : placed->glyphs) {
        const GlyphImage& image = *glyph.image;
        // Clipped to the line's picture first, as SDL_ttf clips a glyph to its surface.
        orCoverage(plane, {image.coverage.data(), image.width, image.rows, image.width}, x + glyph.x, y + glyph.y,
                   {x, y, placed->width, placed->height});
    }
}

void Font::drawShapedLine(const std::string& line, const AlphaPlane& plane, int x, int y) const {
    if (line.empty()) {
        return;
    }
    SurfacePtr rendered(TTF_RenderUTF8_Blended(m_ttf, line.c_str(), SDL_Color{255, 255, 255, 255}));
    // The byte offsets below hold only for kSurfaceFormat, so other layouts are converted first; a
    // failed conversion leaves null and draws nothing.
    if (rendered && rendered->format->format != kSurfaceFormat) {
        rendered = convertSurface(rendered.get());
    }
    if (!rendered) {
        return;
    }
    // The alpha byte of every ARGB pixel, read in place.
    const int alphaByte = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 3 : 0;
    const auto* pixels = static_cast<const uint8_t*>(rendered->pixels) + alphaByte;
    // The clipped range is in plane coordinates. With x = -3, left is 0 and `in` starts at column
    // 0 - (-3) = 3 of the picture; a picture wholly outside gives an empty range.
    const int left = std::max(x, 0), right = std::min(x + rendered->w, plane.width);
    const int top = std::max(y, 0), bottom = std::min(y + rendered->h, plane.height);
    for (int row = top; row < bottom; ++row) {
        const uint8_t* in = pixels + static_cast<std::ptrdiff_t>(row - y) * rendered->pitch + static_cast<std::ptrdiff_t>(left - x) * 4;
        uint8_t* out = plane.pixels + static_cast<std::ptrdiff_t>(row) * plane.pitch;
        for (int column = left; column < right; ++column, in += 4) {
            out[column] |= *in;
        }
    }
}

}  // namespace engine
