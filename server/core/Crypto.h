// Hashes, keyed signatures and random tokens, on OpenSSL.
#pragma once

#include <string>
#include <string_view>

namespace server {

// 32 lowercase hexadecimal digits of the MD5 digest of `text`.
std::string md5Hex(std::string_view text);

// 64 lowercase hexadecimal digits of the SHA-256 digest of `text`.
std::string sha256Hex(std::string_view text);

// 64 lowercase hexadecimal digits of HMAC-SHA256(key, text).
std::string hmacSha256Hex(std::string_view key, std::string_view text);

// Compares without an early exit, so the time taken tells nothing about where texts differ.
bool equalsConstantTime(std::string_view a, std::string_view b);

// `bytes` bytes from the system's cryptographic generator, as 2 * bytes hexadecimal digits.
std::string randomHex(int bytes);

}  // namespace server
