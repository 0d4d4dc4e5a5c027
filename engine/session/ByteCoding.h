// The little-endian pieces a session recording is made of: whole numbers of fixed width,
// variable-length numbers (7 bits a byte, low first; signed ones zig-zag folded), floats by
// their bits, and texts as a length and bytes. The reader never reads past its end: a number
// or text that would is a failure it remembers, and what it returns afterwards is empty.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::session {

class ByteWriter {
public:
    void putByte(uint8_t value) { m_bytes.push_back(static_cast<char>(value)); }
    void putFixed32(uint32_t value);
    void putFixed64(uint64_t value);
    void putNumber(uint64_t value);
    void putSigned(int64_t value);
    void putFloat(float value);
    void putText(std::string_view text);

    const std::string& bytes() const { return m_bytes; }
    std::string& bytes() { return m_bytes; }
    void clear() { m_bytes.clear(); }

private:
    std::string m_bytes;
};

class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : m_bytes(bytes) {}

    uint8_t byte();
    uint32_t fixed32();
    uint64_t fixed64();
    uint64_t number();
    int64_t signedNumber();
    // A number that must fit `limit`; larger ones fail the reader.
    uint64_t numberAtMost(uint64_t limit);
    float floating();
    std::string text();

    bool failed() const { return m_failed; }
    bool atEnd() const { return m_position == m_bytes.size(); }
    std::size_t position() const { return m_position; }
    std::size_t remaining() const { return m_bytes.size() - m_position; }

private:
    bool take(std::size_t count);

    std::string_view m_bytes;
    std::size_t m_position = 0;
    bool m_failed = false;
};

}  // namespace engine::session
