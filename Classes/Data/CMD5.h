// MD5 digest (RFC 1321) of a byte buffer, with its lowercase hexadecimal text.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

class CMD5 {
public:
    CMD5();
    explicit CMD5(std::string_view text);

    // Replaces the digest with that of the buffer.
    void GenerateMD5(const unsigned char* buffer, std::size_t length);
    // 32 lowercase hexadecimal characters.
    std::string ToString() const;
    const std::array<unsigned char, 16>& digest() const { return m_digest; }

private:
    std::array<unsigned char, 16> m_digest{};
};
