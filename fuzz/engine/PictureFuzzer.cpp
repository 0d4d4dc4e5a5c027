// Arbitrary bytes as a picture (PNG or JPEG), as a damaged file or a downloaded avatar would be.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/graphics/Surface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // SDL keeps its error text in a buffer made on first use and kept for good: make it now, so
    // it does not count as a leak of the first input that fails.
    static const bool errorBufferReady = (SDL_SetError("ready"), true);
    (void)errorBufferReady;
    std::string error;
    const engine::SurfacePtr picture = engine::decodeImage(std::span<const uint8_t>(data, data ? size : 0), error);
    if (picture) {
        (void)engine::readPixel(*picture, picture->w - 1, picture->h - 1);
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
