#include "engine/graphics/TextLayout.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/graphics/Font.h"
#include "engine/graphics/Surface.h"

namespace engine {
namespace {

int widthOf(Font& font, const std::string& text) { return font.measureLine(text).width; }

std::vector<std::string> splitParagraphs(const std::string& text) {
    std::vector<std::string> paragraphs(1);
    for (const char c : text) {
        if (c == '\n') {
            paragraphs.emplace_back();
        } else {
            paragraphs.back() += c;
        }
    }
    return paragraphs;
}

// Words move to the next line when the line would exceed `maxWidth`; a word wider than that
// stays whole on its own line.
void wrapParagraph(Font& font, const std::string& paragraph, int maxWidth, std::vector<std::string>& lines) {
    std::string line;
    std::size_t start = 0;
    while (start <= paragraph.size()) {
        std::size_t end = paragraph.find(' ', start);
        if (end == std::string::npos) {
            end = paragraph.size();
        }
        const std::string word = paragraph.substr(start, end - start);
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && widthOf(font, candidate) > maxWidth) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
        start = end + 1;
    }
    lines.push_back(line);
}

}  // namespace

TextLayout layoutText(Font& font, const std::string& text, const TextStyle& style) {
    TextLayout layout;
    layout.lineSkip = font.lineSkip();
    // A box side that is not a sensible number counts as no box.
    constexpr float kLargestBox = 16384.0f;
    const auto usable = [](float side) { return side > 0 && side <= kLargestBox; };
    const int boxWidth = usable(style.dimensions.width) ? static_cast<int>(std::lround(style.dimensions.width)) : 0;
    for (const std::string& paragraph : splitParagraphs(text)) {
        if (boxWidth > 0) {
            wrapParagraph(font, paragraph, boxWidth, layout.lines);
        } else {
            layout.lines.push_back(paragraph);
        }
    }
    int widest = 0;
    for (const std::string& line : layout.lines) {
        layout.lineWidths.push_back(widthOf(font, line));
        widest = std::max(widest, layout.lineWidths.back());
    }
    const int linesHeight = static_cast<int>(layout.lines.size() - 1) * layout.lineSkip + font.height();
    layout.contentSize = {boxWidth > 0 ? style.dimensions.width : static_cast<float>(widest),
                          usable(style.dimensions.height) ? style.dimensions.height : static_cast<float>(linesHeight)};
    return layout;
}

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
        // A blur beyond this leaves next to nothing of the shadow anyway.
        constexpr float kLargestBlur = 1024.0f;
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

// The coverage of every line, aligned in the text's box.
void drawLines(Font& font, const TextLayout& layout, const TextStyle& style, const AlphaPlane& text) {
    const int blockHeight = static_cast<int>(layout.lines.size() - 1) * layout.lineSkip + font.height();
    const int blockTop = style.vertical == TextVAlignment::Top      ? 0
                         : style.vertical == TextVAlignment::Center ? (text.height - blockHeight) / 2
                                                                    : text.height - blockHeight;
    int coveredBottom = 0;  // rows below hold no line yet
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const std::string& line = layout.lines[i];
        const LineSize size = line.empty() ? LineSize() : font.measureLine(line);
        if (size.width <= 0) {
            continue;
        }
        const int left = style.horizontal == TextHAlignment::Left     ? 0
                         : style.horizontal == TextHAlignment::Center ? (text.width - layout.lineWidths[i]) / 2
                                                                      : text.width - layout.lineWidths[i];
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

// The shadow is the text's coverage moved, box-blurred across and then down (each pass clipped at
// the picture's edges and divided by the whole box), darkened by its opacity, under the text.
// `text` is padded with clear pixels so that the pass across never leaves it.
void drawShadowed(const PictureGeometry& g, float opacity, const uint8_t* text, int textPitch, int textColumn,
                  SDL_Surface& surface) {
    const int canvasWidth = g.canvasWidth(), canvasHeight = g.canvasHeight();
    const BoxDivisor divide(2 * g.radius + 1);
    thread_local std::vector<uint8_t> across;
    thread_local std::vector<uint32_t> sums;
    across.resize(static_cast<std::size_t>(canvasWidth) * canvasHeight);
    sums.assign(static_cast<std::size_t>(canvasWidth), 0);
    // Rows outside these hold no shadow before the pass down.
    const int firstRow = std::max(0, g.marginTop - g.dy), lastRow = std::min(canvasHeight, g.marginTop - g.dy + g.height);
    const auto acrossRow = [&](int y) { return across.data() + static_cast<std::size_t>(y) * canvasWidth; };
    for (int y = firstRow; y < lastRow; ++y) {
        blurAcross(text + static_cast<std::ptrdiff_t>(y - g.marginTop + g.dy) * textPitch, acrossRow(y), canvasWidth, divide,
                   sums.data());
    }
    sums.assign(static_cast<std::size_t>(canvasWidth), 0);
    const auto addRow = [&](int y, bool subtract) {
        if (y >= firstRow && y < lastRow) {
            addToSums(sums.data(), acrossRow(y), canvasWidth, subtract);
        }
    };
    for (int k = 0; k <= std::min(g.radius, canvasHeight - 1); ++k) {
        addRow(k, false);
    }
    const auto alphaScale = static_cast<uint32_t>(std::clamp(opacity, 0.0f, 1.0f) * 256.0f);
    for (int y = 0; y < canvasHeight; ++y) {
        uint32_t* out = rowOf(surface, y);
        writeShadow(sums.data(), out, canvasWidth, divide, alphaScale);
        const int textRow = y - g.marginTop;
        if (textRow >= 0 && textRow < g.height) {
            writeTextOverShadow(text + static_cast<std::ptrdiff_t>(textRow) * textPitch + textColumn, out + g.marginLeft, g.width);
        }
        if (y + g.radius + 1 < canvasHeight) {
            addRow(y + g.radius + 1, false);
        }
        if (y - g.radius >= 0) {
            addRow(y - g.radius, true);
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

void drawText(Font& font, const TextLayout& layout, const TextStyle& style, SDL_Surface& surface) {
    const PictureGeometry g = geometryOf(layout, style);
    if (g.width <= 0 || surface.w != g.canvasWidth() || surface.h != g.canvasHeight()) {
        return;
    }
    // The text's coverage, with room on both sides for the shadow's pass across.
    const int textColumn = g.shadow ? g.marginLeft + g.dx + g.radius : 0;
    const int textPitch = g.shadow ? g.canvasWidth() + 2 * g.radius : g.width;
    thread_local std::vector<uint8_t> coverage;
    coverage.assign(static_cast<std::size_t>(textPitch) * g.height, 0);
    drawLines(font, layout, style, {coverage.data() + textColumn, g.width, g.height, textPitch});
    if (g.shadow) {
        drawShadowed(g, style.shadow.opacity, coverage.data(), textPitch, textColumn, surface);
        return;
    }
    for (int y = 0; y < g.height; ++y) {
        writeWhiteText(coverage.data() + static_cast<std::size_t>(y) * textPitch, rowOf(surface, y), g.width);
    }
}

RenderedText renderText(Font& font, const TextLayout& layout, const TextStyle& style) {
    const TextPicture picture = measureText(layout, style);
    if (picture.width <= 0) {
        return {};
    }
    SurfacePtr surface = createSurface(picture.width, picture.height);
    if (surface) {
        drawText(font, layout, style, *surface);
    }
    return {std::move(surface), picture.origin};
}

}  // namespace engine
