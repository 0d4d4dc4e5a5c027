/*
 * Reads the key text in a single pass, word by word, and accepts it only when nothing is left
 * over.
 */
#include "TextureKey.h"

#include <cctype>

namespace assetgen {

std::optional<TextureKey> parseTextureKey(const std::string& text) {
    TextureKey key;
    size_t pos = 0;
    for (int word = 0; word < 4; ++word) {
        std::uint32_t value = 0;
        int digits = 0;
        while (pos < text.size() && std::isxdigit(static_cast<unsigned char>(text[pos]))) {
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[pos])));
            value = value * 16 + static_cast<std::uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
            ++pos;
            // A ninth digit would push the first out of the 32-bit value.
            if (++digits > 8) {
                return std::nullopt;
            }
        }
        if (digits == 0) {
            return std::nullopt;
        }
        for (int b = 0; b < 4; ++b) {
            // Short words are padded on the left: "ff" becomes 00 00 00 ff.
            key.bytes[word * 4 + b] = static_cast<std::uint8_t>(value >> (24 - 8 * b));
        }
        const bool last = word == 3;
        // The last word must end the text; the others need a comma, skipped below.
        if (last ? pos != text.size() : (pos >= text.size() || text[pos] != ',')) {
            return std::nullopt;
        }
        ++pos;
    }
    return key;
}

}  // namespace assetgen
