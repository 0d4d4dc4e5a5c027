#include "engine/session/ByteCoding.h"

#include <cstring>

namespace engine::session {

void ByteWriter::putFixed32(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        putByte(static_cast<uint8_t>(value >> shift));
    }
}

void ByteWriter::putFixed64(uint64_t value) {
    putFixed32(static_cast<uint32_t>(value));
    putFixed32(static_cast<uint32_t>(value >> 32));
}

void ByteWriter::putNumber(uint64_t value) {
    while (value >= 0x80) {
        putByte(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    putByte(static_cast<uint8_t>(value));
}

void ByteWriter::putSigned(int64_t value) {
    putNumber((static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63));
}

void ByteWriter::putFloat(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    putFixed32(bits);
}

void ByteWriter::putText(std::string_view text) {
    putNumber(text.size());
    m_bytes.append(text);
}

bool ByteReader::take(std::size_t count) {
    if (m_failed || count > remaining()) {
        m_failed = true;
        return false;
    }
    return true;
}

uint8_t ByteReader::byte() {
    if (!take(1)) {
        return 0;
    }
    return static_cast<uint8_t>(m_bytes[m_position++]);
}

uint32_t ByteReader::fixed32() {
    if (!take(4)) {
        return 0;
    }
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value |= static_cast<uint32_t>(static_cast<uint8_t>(m_bytes[m_position++])) << (8 * i);
    }
    return value;
}

uint64_t ByteReader::fixed64() {
    const uint64_t low = fixed32();
    return low | (static_cast<uint64_t>(fixed32()) << 32);
}

uint64_t ByteReader::number() {
    uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (!take(1)) {
            return 0;
        }
        const auto piece = static_cast<uint8_t>(m_bytes[m_position++]);
        value |= static_cast<uint64_t>(piece & 0x7f) << shift;
        if ((piece & 0x80) == 0) {
            return value;
        }
    }
    // More than ten bytes: no number of ours is that long.
    m_failed = true;
    return 0;
}

int64_t ByteReader::signedNumber() {
    const uint64_t folded = number();
    return static_cast<int64_t>((folded >> 1) ^ (~(folded & 1) + 1));
}

uint64_t ByteReader::numberAtMost(uint64_t limit) {
    const uint64_t value = number();
    if (value > limit) {
        m_failed = true;
        return 0;
    }
    return value;
}

float ByteReader::floating() {
    const uint32_t bits = fixed32();
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string ByteReader::text() {
    const uint64_t length = number();
    if (m_failed || length > remaining()) {
        m_failed = true;
        return {};
    }
    std::string value(m_bytes.substr(m_position, length));
    m_position += length;
    return value;
}

}  // namespace engine::session
