// Arbitrary text as a sprite sheet's frame list.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/graphics/SpriteSheetReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), data ? size : 0);
    std::string error;
    const auto sheet = engine::readSpriteSheet(xml, error);
    if (!sheet) {
        if (error.empty()) {
            __builtin_trap();  // a refusal always says why
        }
        return 0;
    }
    for (const engine::FrameDescription& frame : sheet->frames) {
        // Every frame the reader lets through has a size.
        if (!(frame.rect.size.width > 0 && frame.rect.size.height > 0)) {
            __builtin_trap();
        }
    }
    return 0;
}
