// AES (Rijndael with a 16-byte block) through OpenSSL, one block per call, no padding.
#include <openssl/evp.h>

#include <algorithm>

#include "Data/RijndaelBlockCipher.h"
#include "engine/base/Log.h"

namespace {

// Lets unique_ptr release the context through OpenSSL, so the failure return in makeContext frees
// a half-configured context too.
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// Picks the cipher by key length in bytes. Whatever is not 16 or 24 is taken as AES-256, so the
// key buffer must then hold 32 bytes.
const EVP_CIPHER* ecbCipherFor(int keyLength) {
    switch (keyLength) {
        case 16: return EVP_aes_128_ecb();
        case 24: return EVP_aes_192_ecb();
        default: return EVP_aes_256_ecb();
    }
}

// Expands the key once into a context fixed to one direction, so later blocks reuse the schedule.
// Padding must be off: with it on, OpenSSL holds back the last block when decrypting, and run()
// would see 0 bytes written instead of 16.
CipherContext makeContext(const unsigned char* key, int keyLength, bool encrypt) {
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context ||
        EVP_CipherInit_ex(context.get(), ecbCipherFor(keyLength), nullptr, key, nullptr, encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1) {
        return nullptr;
    }
    return context;
}

class OpenSslAesCipher final : public RijndaelBlockCipher {
public:
    OpenSslAesCipher(CipherContext encryptor, CipherContext decryptor)
        : m_encryptor(std::move(encryptor)), m_decryptor(std::move(decryptor)) {}

    int blockSize() const override { return 16; }
    void encryptBlock(const unsigned char* in, unsigned char* out) override { run(m_encryptor.get(), in, out); }
    void decryptBlock(const unsigned char* in, unsigned char* out) override { run(m_decryptor.get(), in, out); }

private:
    // Works through a local block, so `out` is filled only after the OpenSSL call has finished and
    // may be the same buffer as `in`. On failure the caller gets 16 zero bytes and a log line, not
    // an error result.
    static void run(EVP_CIPHER_CTX* context, const unsigned char* in, unsigned char* out) {
        // ECB without padding keeps no state between blocks, so one update per block suffices.
        unsigned char block[16];
        int written = 0;
        if (EVP_CipherUpdate(context, block, &written, in, 16) != 1 || written != 16) {
            engine::log("CRijndael: AES block failed");
            std::fill(block, block + 16, 0);
        }
        std::copy(block, block + 16, out);
    }

    CipherContext m_encryptor;
    CipherContext m_decryptor;
};

}  // namespace

std::unique_ptr<RijndaelBlockCipher> makeOpenSslAesCipher(const unsigned char* key, int keyLength) {
    CipherContext encryptor = makeContext(key, keyLength, true);
    CipherContext decryptor = makeContext(key, keyLength, false);
    if (!encryptor || !decryptor) {
        engine::log("CRijndael: OpenSSL could not set up AES with a %d-byte key", keyLength);
        return nullptr;
    }
    return std::make_unique<OpenSslAesCipher>(std::move(encryptor), std::move(decryptor));
}

std::unique_ptr<RijndaelBlockCipher> makeRijndaelCipher(const unsigned char* key, int keyLength, int blockSize) {
    return blockSize == 16 ? makeOpenSslAesCipher(key, keyLength) : makeRijndaelRoundsCipher(key, keyLength, blockSize);
}
