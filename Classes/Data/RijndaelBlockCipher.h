// One keyed Rijndael block transform. AES block sizes go through OpenSSL; the wider blocks
// (24 and 32 bytes), which AES lacks, through our own rounds.
#pragma once

#include <memory>

class RijndaelBlockCipher {
public:
    virtual ~RijndaelBlockCipher() = default;
    virtual int blockSize() const = 0;
    // One block of blockSize() bytes; `in` and `out` may be the same buffer.
    virtual void encryptBlock(const unsigned char* in, unsigned char* out) = 0;
    virtual void decryptBlock(const unsigned char* in, unsigned char* out) = 0;
};

// Key and block sizes must be 16, 24 or 32 bytes (checked by the caller).
std::unique_ptr<RijndaelBlockCipher> makeOpenSslAesCipher(const unsigned char* key, int keyLength);
std::unique_ptr<RijndaelBlockCipher> makeRijndaelRoundsCipher(const unsigned char* key, int keyLength, int blockSize);
// What CRijndael uses: OpenSSL for 16-byte blocks, our rounds otherwise; null when OpenSSL fails.
std::unique_ptr<RijndaelBlockCipher> makeRijndaelCipher(const unsigned char* key, int keyLength, int blockSize);
