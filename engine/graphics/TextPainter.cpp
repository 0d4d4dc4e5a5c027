#include "engine/graphics/TextPainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/graphics/CoveragePlane.h"
#include "engine/graphics/Font.h"
#include "engine/render/Surface.h"

namespace engine {
namespace {

// Where the text and its shadow lie in the picture.
struct PictureGeometry {
    int width = 0;  // of the text
    int height = 0;
    bool shadow = false;
    int radius = 0;
    int dx = 0;  // of the shadow, pixels right
    int dy = 0;  // pixels up
    int marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
    int canvasWidth() const { return width + marginLeft + marginRight; }
    int canvasHeight() const { return height + marginTop + marginBottom; }
};

PictureGeometry geometryOf(const TextLayout& layout, const TextStyle& style) {
    PictureGeometry geometry;
    geometry.width = static_cast<int>(std::ceil(layout.contentSize.width));
    geometry.height = static_cast<int>(std::ceil(layout.contentSize.height));
    if (geometry.width <= 0 || geometry.height <= 0) {
        return {};
    }
    geometry.shadow = style.shadow.enabled;
    if (geometry.shadow) {
        // A wider blur leaves next to nothing of the shadow anyway.
        constexpr float kLargestBlur = (BoxDivisor::kWidest - 1) / 2;
        geometry.radius = static_cast<int>(std::ceil(std::clamp(style.shadow.blur, 0.0f, kLargestBlur)));
        geometry.dx = static_cast<int>(std::lround(style.shadow.offset.x));
        geometry.dy = static_cast<int>(std::lround(style.shadow.offset.y));
        geometry.marginLeft = std::max(0, -geometry.dx) + geometry.radius;
        geometry.marginRight = std::max(0, geometry.dx) + geometry.radius;
        geometry.marginTop = std::max(0, geometry.dy) + geometry.radius;
        geometry.marginBottom = std::max(0, -geometry.dy) + geometry.radius;
    }
    return geometry;
}

uint32_t* rowOf(SDL_Surface& surface, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch);
}

void clearPixels(uint32_t* pixels, int count) {
    if (count > 0) {
        std::memset(pixels, 0, static_cast<std::size_t>(count) * sizeof(uint32_t));
    }
}

int blockTopOf(const Font& font, const TextLayout& layout, const TextStyle& style, int height) {
    const int blockHeight = static_cast<int>(layout.lines.size() - 1) * layout.lineSkip + font.height();
    return style.vertical == TextVAlignment::Top      ? 0
           : style.vertical == TextVAlignment::Center ? (height - blockHeight) / 2
                                                      : height - blockHeight;
}

int lineLeftOf(const TextLayout& layout, const TextStyle& style, std::size_t line, int width) {
    return style.horizontal == TextHAlignment::Left     ? 0
           : style.horizontal == TextHAlignment::Center ? (width - layout.lineWidths[line]) / 2
                                                        : width - layout.lineWidths[line];
}

// The coverage of every line, aligned in the text's box.
void drawLines(Font& font, const TextLayout& layout, const TextStyle& style, const AlphaPlane& text) {
    const int blockTop = blockTopOf(font, layout, style, text.height);
    int coveredBottom = 0;  // rows below hold no line yet
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const std::string& line = layout.lines[i];
        const LineSize size = line.empty() ? LineSize() : font.measureLine(line);
        if (size.width <= 0) {
            continue;
        }
        const int left = lineLeftOf(layout, style, i, text.width);
        const int top = blockTop + static_cast<int>(i) * layout.lineSkip;
        if (top >= coveredBottom) {
            font.drawLine(line, text, left, top);
        } else {
            thread_local std::vector<uint8_t> scratch;
            scratch.assign(static_cast<std::size_t>(size.width) * size.height, 0);
            const AlphaPlane picture{scratch.data(), size.width, size.height, size.width};
            font.drawLine(line, picture, 0, 0);
            coverOver(text, picture, left, top);
        }
        coveredBottom = std::max(coveredBottom, top + size.height);
    }
}

// The first column where the glyphs differ (a glyph that changed, moved, came or went), or
// `width` when none does.
int firstChangedColumn(const std::vector<PlacedGlyph>& before, const std::vector<PlacedGlyph>& after, int width) {
    std::size_t same = 0;
    while (same < before.size() && same < after.size() && before[same].image == after[same].image &&
           before[same].x == after[same].x && before[same].y == after[same].y) {
        ++same;
    }
    int column = width;
    for (const auto* glyphs : {&before, &after}) {
        for (std::size_t i = same; i < glyphs->size(); ++i) {
            column = std::min(column, (*glyphs)[i].x);
        }
    }
    return std::max(column, 0);
}

struct RowSpan {
    int top = 0;
    int bottom = 0;
};

// The canvas rows that the text of `ink` or its shadow may reach.
RowSpan drawnRowsOf(const PictureGeometry& g, const PixelBox& ink) {
    const int textTop = ink.y + g.marginTop, textBottom = ink.bottom() + g.marginTop;
    const int top = std::min(textTop, textTop - g.dy - g.radius), bottom = std::max(textBottom, textBottom - g.dy + g.radius);
    return {std::clamp(top, 0, g.canvasHeight()), std::clamp(bottom, 0, g.canvasHeight())};
}

// The shadow is the text's coverage moved, box-blurred across and then down (each pass clipped at
// the picture's edges and divided by the whole box), darkened by its opacity, under the text.
// `padded` holds the text's coverage at `textColumn` of rows `pitch` apart, with clear pixels on
// both sides so that the pass across never leaves it. Only canvas columns from `fromColumn` on
// are drawn; only the rows of `ink` hold coverage. Rows outside `drawnRows` are clear already.
void drawShadowed(const PictureGeometry& g, float opacity, const uint8_t* padded, int pitch, int textColumn, const PixelBox& ink,
                  int fromColumn, const RowSpan& drawnRows, SDL_Surface& surface) {
    const int canvasWidth = g.canvasWidth(), canvasHeight = g.canvasHeight();
    const int span = canvasWidth - fromColumn;
    if (span <= 0) {
        return;
    }
    const BoxDivisor divide(2 * g.radius + 1);
    thread_local std::vector<uint8_t> across;
    thread_local std::vector<uint16_t> sums;
    // One clear row past the picture's, for the rows of the pass across that hold no shadow.
    across.resize(static_cast<std::size_t>(span) * (canvasHeight + 1));
    sums.resize(static_cast<std::size_t>(span));
    // Rows of the pass across that hold any shadow: those of the inked rows, moved.
    const int firstRow = std::clamp(ink.y + g.marginTop - g.dy, 0, canvasHeight);
    const int lastRow = std::clamp(ink.bottom() + g.marginTop - g.dy, firstRow, canvasHeight);
    const auto acrossRow = [&](int y) { return across.data() + static_cast<std::size_t>(y) * span; };
    for (int y = firstRow; y < lastRow; ++y) {
        blurAcross(padded + static_cast<std::ptrdiff_t>(y - g.marginTop + g.dy) * pitch + fromColumn, acrossRow(y), span, divide,
                   sums.data());
    }
    uint8_t* const clear = acrossRow(canvasHeight);
    std::fill_n(clear, span, uint8_t{0});
    const auto shadowRow = [&](int y) { return y >= firstRow && y < lastRow ? acrossRow(y) : clear; };
    std::fill(sums.begin(), sums.end(), uint16_t{0});
    for (int k = 0; k <= std::min(g.radius, canvasHeight - 1); ++k) {
        addToSums(sums.data(), shadowRow(k), span, false);
    }
    const auto alphaScale = static_cast<uint32_t>(std::clamp(opacity, 0.0f, 1.0f) * 256.0f);
    const int textFrom = std::max(ink.x, fromColumn - g.marginLeft), textTo = ink.right();
    for (int y = 0; y < canvasHeight; ++y) {
        uint32_t* out = rowOf(surface, y);
        const uint8_t* entering = shadowRow(y + g.radius + 1);
        if (y + g.radius >= firstRow && y - g.radius < lastRow) {
            writeShadow(sums.data(), entering, shadowRow(y - g.radius), out + fromColumn, span, divide, alphaScale);
        } else {
            // No shadow reaches this row: only a row entering the box below may hold some.
            if (y >= drawnRows.top && y < drawnRows.bottom) {
                clearPixels(out + fromColumn, span);
            }
            if (entering != clear) {
                addToSums(sums.data(), entering, span, false);
            }
        }
        const int textRow = y - g.marginTop;
        if (textRow >= ink.y && textRow < ink.bottom() && textFrom < textTo) {
            writeTextOverShadow(padded + static_cast<std::ptrdiff_t>(textRow) * pitch + textColumn + textFrom, out + g.marginLeft + textFrom,
                                textTo - textFrom);
        }
    }
}

}  // namespace

TextPicture measureText(const TextLayout& layout, const TextStyle& style) {
    const PictureGeometry g = geometryOf(layout, style);
    if (g.width <= 0) {
        return {};
    }
    return {g.canvasWidth(), g.canvasHeight(), {static_cast<float>(-g.marginLeft), static_cast<float>(-g.marginBottom)}};
}

bool TextPainter::CachedLine::isSetLike(const CachedLine& other) const {
    return font == other.font && style == other.style && canvasWidth == other.canvasWidth && canvasHeight == other.canvasHeight &&
           box == other.box;
}

PixelBox TextPainter::CachedLine::ink(int width, int height) const {
    int left = width, top = height, right = 0, bottom = 0;
    for (const PlacedGlyph& glyph : glyphs) {
        if (glyph.image->width > 0 && glyph.image->rows > 0) {
            left = std::min(left, glyph.x);
            top = std::min(top, glyph.y);
            right = std::max(right, glyph.x + glyph.image->width);
            bottom = std::max(bottom, glyph.y + glyph.image->rows);
        }
    }
    left = std::max({left, box.x, 0});
    top = std::max({top, box.y, 0});
    right = std::min({right, box.right(), width});
    bottom = std::min({bottom, box.bottom(), height});
    return left < right && top < bottom ? PixelBox{left, top, right - left, bottom - top} : PixelBox();
}

void TextPainter::paint(Font& font, const TextLayout& layout, const TextStyle& style, SDL_Surface& surface, bool holdsLastPicture) {
    const PictureGeometry g = geometryOf(layout, style);
    const bool hadLast = std::exchange(m_hasLast, false);
    if (g.width <= 0 || surface.w != g.canvasWidth() || surface.h != g.canvasHeight()) {
        return;
    }
    // The text's coverage, with room on both sides for the shadow's pass across.
    const int textColumn = g.shadow ? g.marginLeft + g.dx + g.radius : 0;
    const int pitch = g.shadow ? g.canvasWidth() + 2 * g.radius : g.width;
    const PlacedLine* placed = layout.lines.size() == 1 ? font.placeLine(layout.lines.front()) : nullptr;
    CachedLine line;
    if (placed) {
        const int left = lineLeftOf(layout, style, 0, g.width), top = blockTopOf(font, layout, style, g.height);
        line = {&font, style, surface.w, surface.h, {left, top, placed->width, placed->height}, placed->glyphs};
        for (PlacedGlyph& glyph : line.glyphs) {
            glyph.x += left;
            glyph.y += top;
        }
    }
    const bool again = holdsLastPicture && hadLast && placed && line.isSetLike(m_last);
    // The text's columns from which this picture differs from the last one.
    const int firstColumn = again ? firstChangedColumn(m_last.glyphs, line.glyphs, g.width) : 0;
    if (!again) {
        m_coverage.assign(static_cast<std::size_t>(pitch) * g.height, 0);
    }
    const AlphaPlane text{m_coverage.data() + textColumn, g.width, g.height, pitch};
    if (again) {
        for (int y = m_lastInk.y; y < m_lastInk.bottom(); ++y) {
            std::memset(text.pixels + static_cast<std::ptrdiff_t>(y) * pitch + firstColumn, 0, static_cast<std::size_t>(g.width - firstColumn));
        }
        const int clipLeft = std::max(line.box.x, firstColumn);
        const PixelBox clip{clipLeft, line.box.y, line.box.right() - clipLeft, line.box.height};
        for (const PlacedGlyph& glyph : line.glyphs) {
            const GlyphImage& image = *glyph.image;
            orCoverage(text, {image.coverage.data(), image.width, image.rows, image.width}, glyph.x, glyph.y, clip);
        }
    } else {
        drawLines(font, layout, style, text);
    }
    const PixelBox ink = placed ? line.ink(g.width, g.height) : PixelBox{0, 0, g.width, g.height};
    if (g.shadow) {
        const int fromColumn = again ? std::clamp(firstColumn + g.marginLeft + std::min(0, g.dx - g.radius), 0, g.canvasWidth()) : 0;
        // The last picture of this line left clear what neither its text nor its shadow reached.
        const RowSpan drawnRows = again ? drawnRowsOf(g, m_lastInk) : RowSpan{0, g.canvasHeight()};
        drawShadowed(g, style.shadow.opacity, m_coverage.data(), pitch, textColumn, ink, fromColumn, drawnRows, surface);
    } else {
        // Rows that held coverage before and hold none now are cleared as well.
        const int top = again ? std::min(ink.y, m_lastInk.y) : 0;
        const int bottom = again ? std::max(ink.bottom(), m_lastInk.bottom()) : g.height;
        for (int y = top; y < bottom; ++y) {
            uint32_t* out = rowOf(surface, y) + firstColumn;
            if (y >= ink.y && y < ink.bottom()) {
                writeWhiteText(text.pixels + static_cast<std::ptrdiff_t>(y) * pitch + firstColumn, out, g.width - firstColumn);
            } else {
                clearPixels(out, g.width - firstColumn);
            }
        }
    }
    if (placed) {
        m_hasLast = true;
        m_last = std::move(line);
        m_lastInk = ink;
    }
}

RenderedText renderText(Font& font, const TextLayout& layout, const TextStyle& style) {
    const TextPicture picture = measureText(layout, style);
    if (picture.width <= 0) {
        return {};
    }
    SurfacePtr surface = createSurface(picture.width, picture.height);
    if (surface) {
        TextPainter().paint(font, layout, style, *surface, false);
    }
    return {std::move(surface), picture.origin};
}

}  // namespace engine
