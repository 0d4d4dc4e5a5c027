// Text set in a TrueType font: lines (broken at newlines, and at spaces to fit a dimensions
// box), their alignment, the real size they take, and the picture with an optional shadow.
#pragma once

#include <string>
#include <vector>

#include "engine/graphics/SurfacePtr.h"
#include "engine/math/Geometry.h"

namespace engine {

class Font;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

struct TextShadow {
    bool enabled = false;
    Vec2 offset;  // points, y up
    float opacity = 1.0f;
    float blur = 0.0f;
    bool operator==(const TextShadow&) const = default;
};

struct TextStyle {
    std::string fontName;
    float fontSize = 12.0f;
    // Zero width: one line per paragraph, as wide as it is. Zero height: as high as the lines.
    Size dimensions;
    TextHAlignment horizontal = TextHAlignment::Left;
    TextVAlignment vertical = TextVAlignment::Top;
    TextShadow shadow;
    bool operator==(const TextStyle&) const = default;
};

struct TextLayout {
    std::vector<std::string> lines;
    std::vector<int> lineWidths;
    int lineSkip = 0;
    Size contentSize;
};

TextLayout layoutText(Font& font, const std::string& text, const TextStyle& style);

struct TextPicture {
    int width = 0;  // zero: nothing to draw
    int height = 0;
    Vec2 origin;  // where the picture's lower-left corner lies in content coordinates
};

TextPicture measureText(const TextLayout& layout, const TextStyle& style);
// White text (tinted when drawn; the shadow stays dark) into a surface of the measured size.
void drawText(Font& font, const TextLayout& layout, const TextStyle& style, SDL_Surface& surface);

struct RenderedText {
    SurfacePtr surface;
    Vec2 origin;
};

// A new surface; null when there is nothing to draw.
RenderedText renderText(Font& font, const TextLayout& layout, const TextStyle& style);

}  // namespace engine
