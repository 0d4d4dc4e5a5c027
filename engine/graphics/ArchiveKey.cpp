/*
 * Converts an archive key from text to four words, and from words to the byte order AES takes.
 * Parsing consumes the text from the front, one word per round.
 */
#include "engine/graphics/ArchiveKey.h"

#include <charconv>

namespace engine {

std::optional<ArchiveKey> parseArchiveKey(std::string_view text) {
    ArchiveKey key{};
    for (std::size_t word = 0; word < key.size(); ++word) {
        const std::size_t comma = text.find(',');
        const std::string_view part = word + 1 < key.size() ? text.substr(0, comma) : text;
        // Eight hex digits fill 32 bits exactly, so a longer part is refused before it could
        // overflow.
        if (part.empty() || part.size() > 8 || (word + 1 < key.size() && comma == std::string_view::npos)) {
            return std::nullopt;
        }
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), key[word], 16);
        // The whole part must be digits. In "1,2,3,4,5" the last part is "4,5", where parsing
        // stops at the comma and the key is rejected.
        if (error != std::errc() || end != part.data() + part.size()) {
            return std::nullopt;
        }
        text.remove_prefix(word + 1 < key.size() ? comma + 1 : text.size());
    }
    return key;
}

std::array<uint8_t, 16> archiveKeyBytes(const ArchiveKey& key) {
    std::array<uint8_t, 16> bytes{};
    for (std::size_t word = 0; word < key.size(); ++word) {
        for (int i = 0; i < 4; ++i) {
            // The highest byte goes first: 0x01020304 becomes 01 02 03 04.
            bytes[word * 4 + i] = static_cast<uint8_t>(key[word] >> (24 - 8 * i));
        }
    }
    return bytes;
}

}  // namespace engine
