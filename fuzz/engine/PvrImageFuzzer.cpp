// Arbitrary bytes as a PVR texture.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/graphics/PvrImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const engine::PvrImage image = engine::decodePvr(std::span<const uint8_t>(data, data ? size : 0), error);
    if (image.surface) {
        // The pixels it holds came from the input: never more than it had after the header.
        if (std::size_t{static_cast<unsigned>(image.surface->w)} * static_cast<unsigned>(image.surface->h) * 4 + 52 > size) {
            __builtin_trap();
        }
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
