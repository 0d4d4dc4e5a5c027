/*
 * Finds the pixel size of a PNG or JPEG from its header bytes, without decoding the picture.
 * readImageSize chooses the reader by the leading bytes: PNG keeps its size at fixed offsets,
 * while JPEG segments are walked until a frame header turns up. Unknown, cut-off or zero-sized
 * input gives nullopt.
 */
#include "engine/graphics/ImageSize.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace engine {
namespace {

constexpr std::array<uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// The caller makes sure that at + 4 bytes exist. Widening before the shift keeps a byte above 127
// from overflowing int.
uint32_t bigEndian32(std::span<const uint8_t> bytes, std::size_t at) {
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

uint16_t bigEndian16(std::span<const uint8_t> bytes, std::size_t at) {
    return static_cast<uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

std::optional<ImageSize> pngSize(std::span<const uint8_t> bytes) {
    // Signature, then the IHDR chunk: length, type, width, height.
    if (bytes.size() < 24 || bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R') {
        return std::nullopt;
    }
    const uint32_t width = bigEndian32(bytes, 16);
    const uint32_t height = bigEndian32(bytes, 20);
    // Both values end up in an int, so anything above its largest value is refused too.
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) {
        return std::nullopt;
    }
    return ImageSize{static_cast<int>(width), static_cast<int>(height)};
}

// The three exceptions lie inside the range but carry no size: 0xc4 is Huffman tables, 0xc8 is
// reserved and 0xcc is arithmetic coding conditioning.
bool isStartOfFrame(uint8_t marker) {
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

std::optional<ImageSize> jpegSize(std::span<const uint8_t> bytes) {
    // Skips the start-of-image marker the caller has already matched.
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xff) {
            return std::nullopt;
        }
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xff) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {  // no length
            at += 2;
            continue;
        }
        const uint16_t length = bigEndian16(bytes, at + 2);
        // The length counts its own two bytes, so a smaller one is malformed.
        if (length < 2) {
            return std::nullopt;
        }
        if (isStartOfFrame(marker)) {
            // Length, precision, height, width.
            if (at + 9 > bytes.size()) {
                return std::nullopt;
            }
            const int height = bigEndian16(bytes, at + 5);
            const int width = bigEndian16(bytes, at + 7);
            if (width == 0 || height == 0) {
                return std::nullopt;
            }
            return ImageSize{width, height};
        }
        // The marker's two bytes are not in the length: a segment at 2 with length 16 puts the
        // next at 20. A length past the end stops the loop.
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ImageSize> readImageSize(std::span<const uint8_t> bytes) {
    if (bytes.size() >= kPngSignature.size() && std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin())) {
        return pngSize(bytes);
    }
    if (bytes.size() >= 2 && bytes[0] == 0xff && bytes[1] == 0xd8) {
        return jpegSize(bytes);
    }
    return std::nullopt;
}

}  // namespace engine
