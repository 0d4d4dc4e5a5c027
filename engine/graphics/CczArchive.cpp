/*
 * Unpacks a CCZ archive held in memory. The header is checked field by field before any large
 * allocation; a protected body is then decrypted into a buffer of its own, and both kinds end in
 * inflateExactly. Each failure returns nothing and leaves its reason in the error string.
 */
#include "engine/graphics/CczArchive.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>

#include "engine/graphics/AesCtr.h"

namespace engine {
namespace {

constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kIvSize = 16;
// A sprite sheet larger than this is a damaged header, not a texture.
constexpr uint32_t kMaxPayload = 256u * 1024u * 1024u;

uint32_t readBigEndian32(const uint8_t* p) {
    // Each byte is widened to 32 bits before its shift, so a top byte of 0x80 or more does not run
    // into the sign bit of an int.
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint16_t readBigEndian16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// zlib cannot expand data more than about 1032 times; no honest stream of this size holds more.
std::size_t mostInflatedFrom(std::size_t streamSize) { return streamSize * 1032 + 1024; }

// Memory grows with what the stream really holds (the header may claim up to kMaxPayload), and
// the stream must end exactly at the stated length.
std::optional<std::vector<uint8_t>> inflateExactly(std::span<const uint8_t> stream, uint32_t length, std::string& error) {
    z_stream inflater{};
    if (inflateInit(&inflater) != Z_OK) {
        error = "zlib cannot start";
        return std::nullopt;
    }
    // Declared only after inflateInit has succeeded, so inflateEnd runs once on each later return.
    const std::unique_ptr<z_stream, int (*)(z_stream*)> cleanup(&inflater, &inflateEnd);
    std::vector<uint8_t> payload;
    // A 100-byte stream reserves at most 100 * 1032 + 1024 = 104,224 bytes, whatever length the
    // header states.
    payload.reserve(std::min<std::size_t>(length, mostInflatedFrom(stream.size())));
    std::array<uint8_t, 64 * 1024> chunk{};
    std::size_t consumed = 0;
    int result = Z_OK;
    // Z_BUF_ERROR only means "give me more input" while some is left.
    while (result == Z_OK || (result == Z_BUF_ERROR && consumed < stream.size())) {
        // Input is handed over in pieces because avail_in is a uInt, which may be narrower than
        // size_t. Here consumed counts the bytes given to zlib, not those it has used. Once all
        // are given, the piece is empty and a truncated stream ends the loop with Z_BUF_ERROR.
        if (inflater.avail_in == 0) {
            const std::size_t piece = std::min<std::size_t>(stream.size() - consumed, std::numeric_limits<uInt>::max());
            inflater.next_in = const_cast<Bytef*>(stream.data() + consumed);
            inflater.avail_in = static_cast<uInt>(piece);
            consumed += piece;
        }
        inflater.next_out = chunk.data();
        inflater.avail_out = static_cast<uInt>(chunk.size());
        result = inflate(&inflater, Z_NO_FLUSH);
        const std::size_t produced = chunk.size() - inflater.avail_out;
        // Checked before the insert, so the payload never grows past the stated length, however
        // far the stream would expand.
        if (payload.size() + produced > length) {
            error = "zlib stream inflates past the stated length";
            return std::nullopt;
        }
        payload.insert(payload.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(produced));
    }
    // The right size alone is not enough: zlib reports Z_STREAM_END only after the stream's
    // checksum has matched. Bytes after that end are ignored.
    if (result != Z_STREAM_END || payload.size() != length) {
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
    // Only compression type 0 is accepted, the one read here as a zlib stream. Header bytes 6 to
    // 11 are not looked at.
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
    // Counter mode has no integrity check, so a wrong key still yields bytes here. It shows only
    // when those bytes fail to inflate, which is why the message below names both causes.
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
