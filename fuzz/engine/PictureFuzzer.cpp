// Arbitrary bytes as a picture (PNG or JPEG), as a damaged file or a downloaded avatar would be.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Surface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // SDL keeps its error text in per-thread buffers made on first use and kept for good: make
    // them now (a failed decode of each kind), so they do not count as a leak of some input.
    static const bool warmedUp = [] {
        std::string ignored;
        for (const std::vector<uint8_t>& broken : {std::vector<uint8_t>{0xff, 0xd8, 0xff, 0xc0, 0, 11, 8, 0, 1, 0, 1, 1, 1, 0x11, 0},
                                                   std::vector<uint8_t>{0xff, 0xd8, 0xff}}) {
            (void)engine::decodeImage(broken, ignored);
        }
        SDL_SetError("ready");
        return true;
    }();
    (void)warmedUp;
    std::string error;
    const engine::SurfacePtr picture = engine::decodeImage(std::span<const uint8_t>(data, data ? size : 0), error);
    if (picture) {
        (void)engine::readPixel(*picture, picture->w - 1, picture->h - 1);
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
