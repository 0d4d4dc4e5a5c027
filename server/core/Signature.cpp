/*
 * Joins secret and items into one text and hashes it; checking recomputes the key and compares.
 * Secret "s" with a=1 and b=2 hashes "s,a=1,b=2", so order matters.
 */
#include "core/Signature.h"

#include "core/Crypto.h"

namespace server {

std::string requestKey(std::string_view secret, const SignedItems& items) {
    std::string text(secret);
    for (const auto& [name, value] : items) {
        text.push_back(',');
        text.append(name);
        text.push_back('=');
        text.append(value);
    }
    return md5Hex(text);
}

bool isRequestKeyValid(std::string_view secret, const SignedItems& items, std::string_view key) {
    return equalsConstantTime(requestKey(secret, items), key);
}

}  // namespace server
