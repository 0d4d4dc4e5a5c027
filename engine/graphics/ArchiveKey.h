// The key of protected texture archives: four 32-bit words, used big-endian as a 128-bit AES key.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

using ArchiveKey = std::array<uint32_t, 4>;

// "4c414e54,45524e41,2d415253,2d4b4559" -> four words; empty when the text is not four hex words.
std::optional<ArchiveKey> parseArchiveKey(std::string_view text);
std::array<uint8_t, 16> archiveKeyBytes(const ArchiveKey& key);

}  // namespace engine
