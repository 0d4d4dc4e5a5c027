// The pixel size a PNG or JPEG picture declares in its header, read without decoding it: lets
// a caller refuse a picture from outside that would decode to an enormous surface.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace engine {

struct ImageSize {
    int width = 0;
    int height = 0;
};

// Empty when the bytes are neither a PNG nor a JPEG with a readable size.
std::optional<ImageSize> readImageSize(std::span<const uint8_t> bytes);

}  // namespace engine
