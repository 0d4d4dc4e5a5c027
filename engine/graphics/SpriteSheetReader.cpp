/*
 * Turns a sheet's property list into plain frame descriptions, without touching any texture. The
 * metadata's format number selects a set of key names, and one loop then reads both formats
 * through it. Missing numbers become 0 and sizes fall back to one another, but a frame left
 * without a positive size rejects the whole list. Whether a rectangle fits its texture is left to
 * the code that has the texture.
 */
#include "engine/graphics/SpriteSheetReader.h"

#include <cstdlib>

#include "engine/graphics/PropertyList.h"

namespace engine {
namespace {

// The numbers of "{{x,y},{w,h}}" or "{x,y}" in order; missing ones read as 0.
std::vector<float> numbersIn(const std::string& text, std::size_t wanted) {
    // Punctuation is skipped, so "{{2,4},{30,20}}" gives 2, 4, 30, 20, and "{5}" with two wanted
    // gives 5, 0. strtof also takes a signed "nan" or "inf", so results need not be finite.
    std::vector<float> numbers;
    const char* p = text.c_str();
    while (*p && numbers.size() < wanted) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            numbers.push_back(std::strtof(p, &end));
            // A lone sign or dot parses as nothing and leaves end at p; stepping one character on
            // keeps the loop from running forever. It still counts as a 0.
            p = end > p ? end : p + 1;
        } else {
            ++p;
        }
    }
    numbers.resize(wanted, 0.0f);
    return numbers;
}

Rect rectIn(const PlistValue* value) {
    const auto n = numbersIn(value ? value->text() : std::string(), 4);
    return {n[0], n[1], n[2], n[3]};
}

Vec2 pointIn(const PlistValue* value) {
    const auto n = numbersIn(value ? value->text() : std::string(), 2);
    return {n[0], n[1]};
}

Size sizeIn(const PlistValue* value) {
    const auto n = numbersIn(value ? value->text() : std::string(), 2);
    return {n[0], n[1]};
}

struct FrameKeys {
    const char* rect;
    const char* offset;
    const char* rotated;
    const char* originalSize;
};

constexpr FrameKeys kFormat2Keys{"frame", "offset", "rotated", "sourceSize"};
constexpr FrameKeys kFormat3Keys{"textureRect", "spriteOffset", "textureRotated", "spriteSourceSize"};

}  // namespace

std::optional<SpriteSheetDescription> readSpriteSheet(std::string_view xml, std::string& error) {
    const auto root = parsePropertyList(xml, error);
    if (!root) {
        return std::nullopt;
    }
    const PlistValue* frames = root->find("frames");
    const PlistValue* metadata = root->find("metadata");
    if (!frames || !frames->dictionary() || !metadata) {
        error = "no \"frames\" or \"metadata\" dictionary";
        return std::nullopt;
    }
    const PlistValue* formatValue = metadata->find("format");
    const std::optional<int> format = formatValue ? formatValue->integer() : std::nullopt;
    // An empty optional differs from both numbers, so a missing or non-integer format is refused
    // here too.
    if (format != 2 && format != 3) {
        error = "unsupported frame list format " + (formatValue ? formatValue->text() : std::string("(none)"));
        return std::nullopt;
    }
    const FrameKeys& keys = format == 2 ? kFormat2Keys : kFormat3Keys;
    SpriteSheetDescription sheet;
    if (const PlistValue* texture = metadata->find("textureFileName")) {
        sheet.textureFileName = texture->text();
    }
    for (const auto& [name, entry] : *frames->dictionary()) {
        FrameDescription frame;
        frame.name = name;
        frame.rect = rectIn(entry.find(keys.rect));
        if (format == 3) {
            // Format 3 keeps the upright size apart from the texture rectangle.
            const Size size = sizeIn(entry.find("spriteSize"));
            // Only a complete positive size replaces the one in the rectangle; otherwise the
            // rectangle's own size stands.
            if (size.width > 0 && size.height > 0) {
                frame.rect.size = size;
            }
        }
        const PlistValue* rotated = entry.find(keys.rotated);
        frame.rotated = rotated && rotated->flag();
        frame.offset = pointIn(entry.find(keys.offset));
        frame.originalSize = sizeIn(entry.find(keys.originalSize));
        // Comes after the format 3 size is settled, since it copies that size. The frame then
        // counts as untrimmed. The negated test also catches NaN.
        if (!(frame.originalSize.width > 0 && frame.originalSize.height > 0)) {
            frame.originalSize = frame.rect.size;
        }
        // Later code relies on this: the upright copy of a rotated frame is created with this
        // width and height.
        if (!(frame.rect.size.width > 0 && frame.rect.size.height > 0)) {
            error = "frame \"" + name + "\" has no size";
            return std::nullopt;
        }
        sheet.frames.push_back(std::move(frame));
    }
    return sheet;
}

}  // namespace engine
