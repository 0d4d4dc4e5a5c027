// Digests in lowercase hexadecimal, computed with OpenSSL on the test's side.
#pragma once

#include <string>

std::string sha256Hex(const std::string& text);
std::string hmacSha256Hex(const std::string& key, const std::string& text);
