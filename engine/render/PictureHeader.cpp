#include "engine/render/PictureHeader.h"

#include <array>
#include <cstring>

namespace engine {
namespace {

constexpr std::array<uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t readBigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint16_t readBigEndian16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// The chunks must run whole up to IEND: the decoder does not notice reading past the end of the
// bytes and can loop for ever on a cut-off file.
bool hasWholeChunks(std::span<const uint8_t> bytes) {
    std::size_t at = kPngSignature.size();
    while (bytes.size() - at >= 12) {
        const std::size_t length = readBigEndian32(bytes.data() + at);
        if (length > bytes.size() - at - 12) {
            return false;
        }
        if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0) {
            return true;
        }
        at += 12 + length;
    }
    return false;
}

std::optional<PictureHeader> readPng(std::span<const uint8_t> bytes) {
    // Signature, then the first chunk, which must be IHDR: length, type, width, height.
    if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0 || !hasWholeChunks(bytes)) {
        return std::nullopt;
    }
    return PictureHeader{PictureKind::Png, readBigEndian32(bytes.data() + 16), readBigEndian32(bytes.data() + 20)};
}

// Start-of-frame markers carry the size; C4 (Huffman tables), C8 and CC (arithmetic coding) do not.
bool isStartOfFrame(uint8_t marker) {
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

std::optional<PictureHeader> readJpeg(std::span<const uint8_t> bytes) {
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xff) {
            return std::nullopt;
        }
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xff) {
            ++at;  // fill byte
            continue;
        }
        if (marker == 0xd8 || (marker >= 0xd0 && marker <= 0xd7) || marker == 0x01) {
            at += 2;  // markers without a length
            continue;
        }
        if (marker == 0xda || marker == 0xd9) {
            return std::nullopt;  // the picture data or its end came before any size
        }
        const std::size_t length = readBigEndian16(bytes.data() + at + 2);
        if (isStartOfFrame(marker)) {
            if (length < 7 || at + 9 > bytes.size()) {
                return std::nullopt;
            }
            return PictureHeader{PictureKind::Jpeg, readBigEndian16(bytes.data() + at + 7), readBigEndian16(bytes.data() + at + 5)};
        }
        if (length < 2) {
            return std::nullopt;
        }
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureHeader> readPictureHeader(std::span<const uint8_t> bytes) {
    if (bytes.size() >= kPngSignature.size() && std::memcmp(bytes.data(), kPngSignature.data(), kPngSignature.size()) == 0) {
        return readPng(bytes);
    }
    if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff) {
        return readJpeg(bytes);
    }
    return std::nullopt;
}

}  // namespace engine
