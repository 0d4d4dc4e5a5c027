/*
 * Breaks text into lines and measures them for drawing. Newlines split it into paragraphs, which
 * are wrapped at spaces if the style gives a usable box width; each resulting line is then
 * measured once more for its final width. Lines and lineWidths stay parallel, one width for each
 * line.
 */
#include "engine/graphics/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/graphics/Font.h"

namespace engine {
namespace {

int widthOf(Font& font, const std::string& text) { return font.measureLine(text).width; }

std::vector<std::string> splitParagraphs(const std::string& text) {
    // Starts with one empty paragraph, so empty text still gives one line and "a\n" gives "a" and
    // an empty line. The line count below is therefore at least 1.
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
    // The <= lets an empty paragraph, or the end after a trailing space, pass through once as an
    // empty word.
    while (start <= paragraph.size()) {
        std::size_t end = paragraph.find(' ', start);
        if (end == std::string::npos) {
            end = paragraph.size();
        }
        const std::string word = paragraph.substr(start, end - start);
        const std::string candidate = line.empty() ? word : line + " " + word;
        // If "one two" fits and "one two three" does not, "one two" is stored and "three" starts
        // the next line. The space at the break is dropped.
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
    // A width below half a point rounds to 0 and so means no wrapping.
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
    // The last line adds its own height instead of a full skip: three lines with skip 20 and
    // height 18 give 2 * 20 + 18 = 58.
    const int linesHeight = static_cast<int>(layout.lines.size() - 1) * layout.lineSkip + font.height();
    // A given box side is reported as it is, even when a long word or extra lines reach past it.
    layout.contentSize = {boxWidth > 0 ? style.dimensions.width : static_cast<float>(widest),
                          usable(style.dimensions.height) ? style.dimensions.height : static_cast<float>(linesHeight)};
    return layout;
}

}  // namespace engine
