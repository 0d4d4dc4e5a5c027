// AES-128 in counter mode through OpenSSL: the same call encrypts and decrypts.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

std::optional<std::vector<uint8_t>> aes128Ctr(const std::array<uint8_t, 16>& key, const std::array<uint8_t, 16>& iv,
                                              std::span<const uint8_t> data);

}  // namespace engine
