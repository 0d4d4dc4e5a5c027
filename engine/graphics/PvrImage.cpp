/*
 * Decodes an uncompressed RGBA8888 PVR version 3 texture into an SDL surface. The header checks
 * run in order, from length through version, format and size to the amount of data, and each
 * relies on the ones before it; only then is a surface made and filled. A failure sets error and
 * returns an empty PvrImage.
 */
#include "engine/graphics/PvrImage.h"

#include <cstring>

namespace engine {
namespace {

constexpr std::size_t kHeaderSize = 52;
constexpr uint32_t kVersion = 0x03525650;
constexpr uint32_t kPremultipliedFlag = 0x02;
// Channel names then bit counts: 'r','g','b','a', 8,8,8,8 (little-endian u64).
constexpr uint64_t kRgba8888 = 0x0808080861626772ull;
// Keeps both sides within int and the pixel data within 16384 * 16384 * 4 bytes, which is 2^30.
constexpr int kMaxSide = 16384;

// Built byte by byte, so neither the alignment of p nor the machine's byte order matters.
uint32_t readLittleEndian32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

}  // namespace

PvrImage decodePvr(std::span<const uint8_t> bytes, std::string& error) {
    // Has to come first: the fields below are read at fixed offsets up to the last header byte.
    if (bytes.size() < kHeaderSize) {
        error = "too short for a PVR header";
        return {};
    }
    const uint8_t* header = bytes.data();
    if (readLittleEndian32(header) != kVersion) {
        error = "not a PVR version 3 texture";
        return {};
    }
    const uint32_t flags = readLittleEndian32(header + 4);
    const uint64_t format = uint64_t{readLittleEndian32(header + 8)} | (uint64_t{readLittleEndian32(header + 12)} << 32);
    if (format != kRgba8888) {
        error = "unsupported PVR pixel format (RGBA8888 only)";
        return {};
    }
    // Height comes before width in the header.
    const uint32_t height = readLittleEndian32(header + 24);
    const uint32_t width = readLittleEndian32(header + 28);
    const uint32_t metadataSize = readLittleEndian32(header + 48);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        error = "implausible PVR size";
        return {};
    }
    // Widened before multiplying, so the product is not formed in 32 bits.
    const std::size_t pixelBytes = std::size_t{width} * height * 4;
    // The first test keeps the subtraction in the second from wrapping below zero. Bytes after the
    // first width * height pixels are allowed and not read.
    if (metadataSize > bytes.size() - kHeaderSize || bytes.size() - kHeaderSize - metadataSize < pixelBytes) {
        error = "PVR pixel data truncated";
        return {};
    }
    SurfacePtr surface = createSurface(static_cast<int>(width), static_cast<int>(height));
    if (!surface) {
        error = SDL_GetError();
        return {};
    }
    const uint8_t* source = header + kHeaderSize + metadataSize;
    for (uint32_t y = 0; y < height; ++y) {
        // Rows are found through pitch, which may be larger than width * 4, while the source runs
        // on without gaps.
        auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch);
        for (uint32_t x = 0; x < width; ++x, source += 4) {
            // Reorders R, G, B, A bytes into one word with alpha on top: 11 22 33 44 in hex
            // becomes 0x44112233.
            row[x] = (Uint32{source[3]} << 24) | (Uint32{source[0]} << 16) | (Uint32{source[1]} << 8) | Uint32{source[2]};
        }
    }
    // The flag is only passed on; the colours are copied as stored, premultiplied or not.
    return {std::move(surface), (flags & kPremultipliedFlag) != 0};
}

}  // namespace engine
