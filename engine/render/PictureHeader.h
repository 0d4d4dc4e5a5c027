// The kind and size of a PNG or JPEG picture, read from its header alone, so a picture can be
// judged before anything is decoded (a damaged file or a download may claim any size).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace engine {

enum class PictureKind { Png, Jpeg };

struct PictureHeader {
    PictureKind kind;
    uint32_t width = 0;
    uint32_t height = 0;
};

// Nothing when the bytes are neither, their header is cut short before the size, or (PNG) the
// file is not whole.
std::optional<PictureHeader> readPictureHeader(std::span<const uint8_t> bytes);

}  // namespace engine
