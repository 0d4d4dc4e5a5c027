/*
 * Runs a whole buffer through OpenSSL's AES-128-CTR in one pass and returns a result as long as
 * the input, or nothing if a step fails. The context is freed on every return path by its
 * unique_ptr.
 */
#include "engine/graphics/AesCtr.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace engine {

std::optional<std::vector<uint8_t>> aes128Ctr(const std::array<uint8_t, 16>& key, const std::array<uint8_t, 16>& iv,
                                              std::span<const uint8_t> data) {
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                 &EVP_CIPHER_CTX_free);
    // EVP_EncryptUpdate takes its length as an int, so a larger buffer is refused before the cast
    // below could truncate it.
    if (!context || data.size() > INT_MAX ||
        EVP_EncryptInit_ex(context.get(), EVP_aes_128_ctr(), nullptr, key.data(), iv.data()) != 1) {
        return std::nullopt;
    }
    // One spare block of room for the cipher; the resize at the end cuts it off again.
    std::vector<uint8_t> output(data.size() + 16);
    int written = 0;
    if (EVP_EncryptUpdate(context.get(), output.data(), &written, data.data(), static_cast<int>(data.size())) != 1) {
        return std::nullopt;
    }
    int tail = 0;
    if (EVP_EncryptFinal_ex(context.get(), output.data() + written, &tail) != 1) {
        return std::nullopt;
    }
    output.resize(static_cast<std::size_t>(written + tail));
    return output;
}

}  // namespace engine
