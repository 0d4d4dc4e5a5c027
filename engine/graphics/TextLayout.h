// Text set in a TrueType font: lines (broken at newlines, and at spaces to fit a dimensions
// box), their alignment, the real size they take, and the drop shadow it may cast.
#pragma once

#include <string>
#include <vector>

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

}  // namespace engine
