#include "Data/Base64Codec.h"

#include <openssl/evp.h>

#include <cstring>
#include <vector>

namespace {

bool isAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Appends the bytes of whole four-character groups; EVP_DecodeBlock wants groups of four.
void decodeGroups(const char* text, std::size_t length, std::size_t keptBytes, std::string& out) {
    std::vector<unsigned char> bytes(length / 4 * 3 + 1);
    const int decoded = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text), static_cast<int>(length));
    if (decoded > 0) {
        out.append(reinterpret_cast<const char*>(bytes.data()), std::min(keptBytes, static_cast<std::size_t>(decoded)));
    }
}

}  // namespace

std::string voskSaveData(const unsigned char* data, unsigned length) {
    if (!data || length == 0) {
        return {};
    }
    std::vector<unsigned char> text((length + 2) / 3 * 4 + 1);
    const int written = EVP_EncodeBlock(text.data(), data, static_cast<int>(length));
    return std::string(reinterpret_cast<const char*>(text.data()), static_cast<std::size_t>(written));
}

std::string voskParseData(const std::string& text) {
    std::size_t usable = 0;
    while (usable < text.size() && isAlphabet(text[usable])) {
        ++usable;
    }
    const std::size_t wholeGroups = usable / 4 * 4;
    std::string bytes;
    bytes.reserve(usable / 4 * 3 + 2);
    if (wholeGroups > 0) {
        decodeGroups(text.data(), wholeGroups, wholeGroups / 4 * 3, bytes);
    }
    const std::size_t rest = usable - wholeGroups;
    if (rest >= 2) {
        char group[4] = {'=', '=', '=', '='};
        std::memcpy(group, text.data() + wholeGroups, rest);
        decodeGroups(group, 4, rest - 1, bytes);
    }
    return bytes;
}
