// The Rijndael cipher with key and block sizes of 16, 24 or 32 bytes, in ECB, CBC or CFB mode
// (CFB with whole-block feedback). The chaining value carries over from call to call until
// ResetChain(). Failures are logged and reported as false; nothing throws.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "Data/RijndaelBlockCipher.h"

class CRijndael {
public:
    enum { ECB = 0, CBC = 1, CFB = 2 };

    CRijndael();
    ~CRijndael();
    CRijndael(const CRijndael&) = delete;
    CRijndael& operator=(const CRijndael&) = delete;

    // `key` holds keyLength bytes, `chain` (the initial chaining value) blockSize bytes.
    bool MakeKey(const char* key, const char* chain, int keyLength = 16, int blockSize = 16);
    void ResetChain();

    // `length` must be a positive multiple of the block size; `in` and `out` may be the same.
    bool Encrypt(const char* in, char* out, std::size_t length, int mode = ECB);
    bool Decrypt(const char* in, char* out, std::size_t length, int mode = ECB);

    int GetKeyLength() const { return m_keyLength; }
    int GetBlockSize() const { return m_cipher ? m_cipher->blockSize() : 0; }

private:
    bool checkInput(std::size_t length, int mode, const char* operation) const;

    std::unique_ptr<RijndaelBlockCipher> m_cipher;
    int m_keyLength = 0;
    std::vector<unsigned char> m_initialChain;
    std::vector<unsigned char> m_chain;
};
