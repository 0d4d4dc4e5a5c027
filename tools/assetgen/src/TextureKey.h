// The key of protected texture archives: four 32-bit words, written as hex and comma-separated
// ("4c414e54,45524e41,2d415253,2d4b4559"); the AES key is the words in big-endian order.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace assetgen {

// The game's development default, the same as its "texture_key" setting.
inline constexpr const char* kDefaultTextureKey = "4c414e54,45524e41,2d415253,2d4b4559";

struct TextureKey {
    std::array<std::uint8_t, 16> bytes{};
};

// None when the text is not four comma-separated hex words of at most 8 digits.
std::optional<TextureKey> parseTextureKey(const std::string& text);

}  // namespace assetgen
