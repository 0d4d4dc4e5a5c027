/*
 * Computes MD5 through OpenSSL's one-shot digest call. Both constructors go through GenerateMD5,
 * so a default-constructed object holds the digest of empty input, not zeros.
 */
#include "Data/CMD5.h"

#include <openssl/evp.h>

#include "engine/base/Log.h"

CMD5::CMD5() { GenerateMD5(nullptr, 0); }

CMD5::CMD5(std::string_view text) {
    GenerateMD5(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

void CMD5::GenerateMD5(const unsigned char* buffer, std::size_t length) {
    static constexpr unsigned char kNothing = 0;
    unsigned int digestLength = 0;
    // A null buffer must come with length 0; it is swapped for a valid address that is then not
    // read.
    if (EVP_Digest(buffer ? buffer : &kNothing, length, m_digest.data(), &digestLength, EVP_md5(), nullptr) != 1 ||
        digestLength != m_digest.size()) {
        engine::log("CMD5: digest failed");
        m_digest.fill(0);
    }
}

std::string CMD5::ToString() const {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(m_digest.size() * 2);
    for (const unsigned char byte : m_digest) {
        // High half first, so the byte 10 gives "0a".
        text.push_back(kHex[byte >> 4]);
        text.push_back(kHex[byte & 0x0f]);
    }
    return text;
}
