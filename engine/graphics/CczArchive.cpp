#include "engine/graphics/CczArchive.h"

#include <zlib.h>

#include <cstring>

#include "engine/graphics/AesCtr.h"

namespace engine {
namespace {

constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kIvSize = 16;
// A sprite sheet larger than this is a damaged header, not a texture.
constexpr uint32_t kMaxPayload = 256u * 1024u * 1024u;

uint32_t readBigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint16_t readBigEndian16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

std::optional<std::vector<uint8_t>> inflateExactly(std::span<const uint8_t> stream, uint32_t length, std::string& error) {
    std::vector<uint8_t> payload(length);
    uLongf produced = length;
    const int result = uncompress(payload.data(), &produced, stream.data(), static_cast<uLong>(stream.size()));
    if (result != Z_OK || produced != length) {
        error = "zlib stream does not inflate to the stated length";
        return std::nullopt;
    }
    return payload;
}

}  // namespace

std::optional<std::vector<uint8_t>> openCczArchive(std::span<const uint8_t> bytes, const std::optional<ArchiveKey>& key,
                                                   std::string& error) {
    if (bytes.size() < kHeaderSize) {
        error = "file too short for a CCZ header";
        return std::nullopt;
    }
    const bool isProtected = std::memcmp(bytes.data(), "CCZp", 4) == 0;
    if (!isProtected && std::memcmp(bytes.data(), "CCZ!", 4) != 0) {
        error = "not a CCZ archive";
        return std::nullopt;
    }
    if (readBigEndian16(bytes.data() + 4) != 0) {
        error = "unsupported CCZ compression";
        return std::nullopt;
    }
    const uint32_t length = readBigEndian32(bytes.data() + 12);
    if (length == 0 || length > kMaxPayload) {
        error = "implausible CCZ payload length";
        return std::nullopt;
    }
    if (!isProtected) {
        return inflateExactly(bytes.subspan(kHeaderSize), length, error);
    }
    if (!key) {
        error = "protected archive but no archive key is set";
        return std::nullopt;
    }
    if (bytes.size() < kHeaderSize + kIvSize) {
        error = "protected archive too short for its IV";
        return std::nullopt;
    }
    std::array<uint8_t, kIvSize> iv{};
    std::memcpy(iv.data(), bytes.data() + kHeaderSize, kIvSize);
    const auto plain = aes128Ctr(archiveKeyBytes(*key), iv, bytes.subspan(kHeaderSize + kIvSize));
    if (!plain) {
        error = "decryption failed";
        return std::nullopt;
    }
    auto payload = inflateExactly(*plain, length, error);
    if (!payload) {
        error = "wrong archive key or damaged archive (" + error + ")";
    }
    return payload;
}

}  // namespace engine
