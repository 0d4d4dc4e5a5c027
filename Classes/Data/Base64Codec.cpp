/*
 * Turns bytes into Base64 text and back through OpenSSL's block functions. Both directions walk
 * the input in pieces of whole groups, so a piece boundary never falls inside a group and the
 * results can simply be joined. Decoding handles a last, incomplete group separately, after the
 * whole ones.
 */
#include "Data/Base64Codec.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// OpenSSL takes int lengths; long texts go through in pieces of whole groups.
constexpr std::size_t kGroupsPerPiece = 1 << 16;

bool isAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Appends the bytes of whole four-character groups, at most `keptBytes` of them.
void decodeGroups(const char* text, std::size_t length, std::size_t keptBytes, std::string& out) {
    // OpenSSL gives three bytes for a group even when it ends in "=", with zeros for the padding,
    // so the caller's keptBytes cuts them off.
    std::vector<unsigned char> bytes(length / 4 * 3 + 1);
    const int decoded = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text), static_cast<int>(length));
    if (decoded > 0) {
        out.append(reinterpret_cast<const char*>(bytes.data()), std::min(keptBytes, static_cast<std::size_t>(decoded)));
    }
}

}  // namespace

std::string voskSaveData(const unsigned char* data, unsigned length) {
    std::string text;
    if (!data) {
        return text;
    }
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((static_cast<std::size_t>(length) + 2) / 3 * 4);
    // The extra byte takes the terminating zero that EVP_EncodeBlock writes after the text.
    std::vector<unsigned char> piece(kGroupsPerPiece * 4 + 1);
    for (std::size_t offset = 0; offset < length;) {
        // A multiple of three keeps "=" out of the middle of the text, where voskParseData would
        // stop.
        const std::size_t count = std::min<std::size_t>(length - offset, kGroupsPerPiece * 3);
        const int written = EVP_EncodeBlock(piece.data(), data + offset, static_cast<int>(count));
        text.append(reinterpret_cast<const char*>(piece.data()), static_cast<std::size_t>(written));
        offset += count;
    }
    return text;
}

std::string voskParseData(const std::string& text) {
    const std::size_t usable = static_cast<std::size_t>(std::find_if_not(text.begin(), text.end(), isAlphabet) - text.begin());
    const std::size_t wholeGroups = usable / 4 * 4;
    std::string bytes;
    bytes.reserve(usable / 4 * 3 + 2);
    for (std::size_t offset = 0; offset < wholeGroups;) {
        const std::size_t count = std::min(wholeGroups - offset, kGroupsPerPiece * 4);
        decodeGroups(text.data() + offset, count, count / 4 * 3, bytes);
        offset += count;
    }
    const std::size_t rest = usable - wholeGroups;
    // A single leftover character carries six bits, less than a byte, and is dropped. "TWE=" has
    // rest 3, is padded back to "TWE=" and keeps 2 bytes, "Ma".
    if (rest >= 2) {
        char group[4] = {'=', '=', '=', '='};
        std::memcpy(group, text.data() + wholeGroups, rest);
        decodeGroups(group, 4, rest - 1, bytes);
    }
    return bytes;
}
