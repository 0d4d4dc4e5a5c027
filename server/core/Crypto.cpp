/*
 * Wraps OpenSSL's digests, HMAC and random generator, and passes each result through one
 * hexadecimal formatter. A failing OpenSSL call throws std::runtime_error, so a caller never
 * receives an empty or half-filled text in place of a digest or token. The fetched digest objects
 * are the only state kept between calls.
 */
#include "core/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace server {
namespace {

// Writes the high four bits first and keeps leading zeros, so the length is exactly twice the
// size: the bytes 0x0a 0xf1 become "0af1".
std::string toHex(const unsigned char* data, size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        hex.push_back(kDigits[data[i] >> 4]);
        hex.push_back(kDigits[data[i] & 0x0f]);
    }
    return hex;
}

// The buffer fits the largest digest OpenSSL has; `size` then tells how much was written, such as
// 16 bytes for MD5, giving 32 digits.
std::string digestHex(const EVP_MD* md, std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &size, md, nullptr) != 1) {
        throw std::runtime_error("digest failed");
    }
    return toHex(digest, size);
}

// Fetched once: an implicit fetch on every digest costs more than the digest of a short text.
const EVP_MD* fetched(const char* name) {
    const EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
    if (!md) {
        throw std::runtime_error(std::string("digest unavailable: ") + name);
    }
    return md;
}

}  // namespace

std::string md5Hex(std::string_view text) {
    // A static local is initialised once even when threads race to it. If fetched throws, the next
    // call tries again. The object is kept until the process ends.
    static const EVP_MD* const md5 = fetched("MD5");
    return digestHex(md5, text);
}

std::string sha256Hex(std::string_view text) {
    static const EVP_MD* const sha256 = fetched("SHA256");
    return digestHex(sha256, text);
}

std::string hmacSha256Hex(std::string_view key, std::string_view text) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(text.data()), text.size(), mac, &size) == nullptr) {
        throw std::runtime_error("HMAC failed");
    }
    return toHex(mac, size);
}

// The size test must come first, because the comparison reads a.size() bytes from both texts.
bool equalsConstantTime(std::string_view a, std::string_view b) {
    // The lengths of keys and digests are public; only their content is compared in constant time.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string randomHex(int bytes) {
    std::vector<unsigned char> buffer(static_cast<size_t>(bytes));
    // Any result but 1 throws, so a buffer still filled with zeros is never passed on as a token.
    if (RAND_bytes(buffer.data(), bytes) != 1) {
        throw std::runtime_error("no random bytes available");
    }
    return toHex(buffer.data(), buffer.size());
}

}  // namespace server
