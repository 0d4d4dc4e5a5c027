#include "engine/graphics/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

int widthOf(TTF_Font& font, const std::string& text) {
    int width = 0;
    if (!text.empty() && TTF_SizeUTF8(&font, text.c_str(), &width, nullptr) != 0) {
        return 0;
    }
    return width;
}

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
void wrapParagraph(TTF_Font& font, const std::string& paragraph, int maxWidth, std::vector<std::string>& lines) {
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

TextLayout layoutText(TTF_Font& font, const std::string& text, const TextStyle& style) {
    TextLayout layout;
    layout.lineSkip = TTF_FontLineSkip(&font);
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
    const int linesHeight = static_cast<int>(layout.lines.size() - 1) * layout.lineSkip + TTF_FontHeight(&font);
    layout.contentSize = {boxWidth > 0 ? style.dimensions.width : static_cast<float>(widest),
                          usable(style.dimensions.height) ? style.dimensions.height : static_cast<float>(linesHeight)};
    return layout;
}

namespace {

// What compositing onto a clear picture does to clear pixels: they keep no colour.
void clearTransparentColour(SDL_Surface& surface) {
    SDL_SetSurfaceBlendMode(&surface, SDL_BLENDMODE_BLEND);
    for (int y = 0; y < surface.h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(surface.pixels) + static_cast<ptrdiff_t>(y) * surface.pitch);
        for (int x = 0; x < surface.w; ++x) {
            if ((row[x] >> 24) == 0) {
                row[x] = 0;
            }
        }
    }
}

}  // namespace

RenderedText renderText(TTF_Font& font, const TextLayout& layout, const TextStyle& style) {
    const int width = static_cast<int>(std::ceil(layout.contentSize.width));
    const int height = static_cast<int>(std::ceil(layout.contentSize.height));
    if (width <= 0 || height <= 0) {
        return {};
    }
    const int blockHeight = static_cast<int>(layout.lines.size() - 1) * layout.lineSkip + TTF_FontHeight(&font);
    const int blockTop = style.vertical == TextVAlignment::Top      ? 0
                         : style.vertical == TextVAlignment::Center ? (height - blockHeight) / 2
                                                                    : height - blockHeight;
    SurfacePtr text;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        if (layout.lines[i].empty()) {
            continue;
        }
        SurfacePtr glyphs(TTF_RenderUTF8_Blended(&font, layout.lines[i].c_str(), SDL_Color{255, 255, 255, 255}));
        // SDL_ttf already hands out the engine's pixel format; only another one needs a copy.
        const SurfacePtr converted = glyphs && glyphs->format->format != kSurfaceFormat ? convertSurface(glyphs.get()) : nullptr;
        const SDL_Surface* line = converted ? converted.get() : glyphs.get();
        if (!line) {
            continue;
        }
        const int left = style.horizontal == TextHAlignment::Left     ? 0
                         : style.horizontal == TextHAlignment::Center ? (width - layout.lineWidths[i]) / 2
                                                                      : width - layout.lineWidths[i];
        const int top = blockTop + static_cast<int>(i) * layout.lineSkip;
        // One line that fills the picture exactly (the common label) is SDL_ttf's picture itself.
        if (!text && !converted && layout.lines.size() == 1 && left == 0 && top == 0 && line->w == width && line->h == height) {
            text = std::move(glyphs);
            clearTransparentColour(*text);
            continue;
        }
        if (!text && !(text = createSurface(width, height))) {
            return {};
        }
        compositeOver(*text, *line, left, top, 1.0f);
    }
    if (!text && !(text = createSurface(width, height))) {
        return {};
    }
    if (!style.shadow.enabled) {
        return {std::move(text), {0, 0}};
    }
    const int radius = static_cast<int>(std::ceil(std::max(style.shadow.blur, 0.0f)));
    const int dx = static_cast<int>(std::lround(style.shadow.offset.x));
    const int dy = static_cast<int>(std::lround(style.shadow.offset.y));
    const int marginLeft = std::max(0, -dx) + radius, marginRight = std::max(0, dx) + radius;
    const int marginTop = std::max(0, dy) + radius, marginBottom = std::max(0, -dy) + radius;
    SurfacePtr canvas = createSurface(width + marginLeft + marginRight, height + marginTop + marginBottom);
    if (!canvas) {
        return {std::move(text), {0, 0}};
    }
    // The shadow is the text's coverage, moved, blurred and darkened; it goes straight into the
    // clear canvas, then the text over it (the same sums as compositing the steps one by one).
    const int canvasWidth = canvas->w, canvasHeight = canvas->h;
    thread_local std::vector<uint8_t> shadow;
    shadow.assign(static_cast<std::size_t>(canvasWidth) * canvasHeight, 0);
    for (int y = 0; y < height; ++y) {
        const auto* from = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(text->pixels) + static_cast<ptrdiff_t>(y) * text->pitch);
        uint8_t* to = shadow.data() + static_cast<std::size_t>(y + marginTop - dy) * canvasWidth + marginLeft + dx;
        for (int x = 0; x < width; ++x) {
            to[x] = static_cast<uint8_t>(from[x] >> 24);
        }
    }
    blurAlphaPlane(shadow.data(), canvasWidth, canvasHeight, radius);
    const int alphaScale = static_cast<int>(std::clamp(style.shadow.opacity, 0.0f, 1.0f) * 256.0f);
    for (int y = 0; y < canvasHeight; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(canvas->pixels) + static_cast<ptrdiff_t>(y) * canvas->pitch);
        const uint8_t* in = shadow.data() + static_cast<std::size_t>(y) * canvasWidth;
        for (int x = 0; x < canvasWidth; ++x) {
            row[x] = static_cast<Uint32>((in[x] * alphaScale) >> 8) << 24;
        }
    }
    compositeOver(*canvas, *text, marginLeft, marginTop, 1.0f);
    return {std::move(canvas), {static_cast<float>(-marginLeft), static_cast<float>(-marginBottom)}};
}

}  // namespace engine
