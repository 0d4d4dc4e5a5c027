/*
 * Applies the ECB, CBC and CFB modes on top of a cipher that handles single blocks. MakeKey must
 * succeed before Encrypt or Decrypt, which both check their input first and then work block by
 * block. They share one chaining value, so decrypting in CBC or CFB what the same object has just
 * encrypted needs ResetChain() in between. ECB neither reads nor changes that value.
 */
#include "Data/CRijndael.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace {

bool isRijndaelSize(int size) { return size == 16 || size == 24 || size == 32; }

}  // namespace

CRijndael::CRijndael() = default;
CRijndael::~CRijndael() = default;

// The old key is dropped before the checks, so after a failed call Encrypt and Decrypt refuse to
// work instead of running on with the previous key.
bool CRijndael::MakeKey(const char* key, const char* chain, int keyLength, int blockSize) {
    m_cipher.reset();
    m_keyLength = 0;
    if (!key || !chain) {
        engine::log("CRijndael: MakeKey needs a key and a chain");
        return false;
    }
    if (!isRijndaelSize(keyLength) || !isRijndaelSize(blockSize)) {
        engine::log("CRijndael: key length %d or block size %d is not 16, 24 or 32", keyLength, blockSize);
        return false;
    }
    m_cipher = makeRijndaelCipher(reinterpret_cast<const unsigned char*>(key), keyLength, blockSize);
    if (!m_cipher) {
        return false;
    }
    m_keyLength = keyLength;
    // Kept apart from the running value so that ResetChain can return to the start of a message
    // without a new key.
    m_initialChain.assign(chain, chain + blockSize);
    m_chain = m_initialChain;
    return true;
}

void CRijndael::ResetChain() { m_chain = m_initialChain; }

// Runs before the first block, so a refused call leaves the output and the chaining value
// untouched. With 16-byte blocks, lengths 0 and 20 are refused and 48 passes.
bool CRijndael::checkInput(std::size_t length, int mode, const char* operation) const {
    if (!m_cipher) {
        engine::log("CRijndael: %s without a key", operation);
        return false;
    }
    if (length == 0 || length % static_cast<std::size_t>(m_cipher->blockSize()) != 0) {
        engine::log("CRijndael: %s of %zu bytes is not whole blocks", operation, length);
        return false;
    }
    if (mode != ECB && mode != CBC && mode != CFB) {
        engine::log("CRijndael: unknown mode %d", mode);
        return false;
    }
    return true;
}

bool CRijndael::Encrypt(const char* in, char* out, std::size_t length, int mode) {
    if (!checkInput(length, mode, "Encrypt")) {
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(m_cipher->blockSize());
    std::vector<unsigned char> block(size);
    for (std::size_t offset = 0; offset < length; offset += size) {
        const auto* source = reinterpret_cast<const unsigned char*>(in + offset);
        auto* target = reinterpret_cast<unsigned char*>(out + offset);
        // Works from a copy because `in` and `out` may be the same memory.
        std::copy_n(source, size, block.begin());
        switch (mode) {
            case ECB:
                m_cipher->encryptBlock(block.data(), target);
                break;
            case CBC:
                for (std::size_t i = 0; i < size; ++i) {
                    block[i] ^= m_chain[i];
                }
                m_cipher->encryptBlock(block.data(), target);
                // The ciphertext just written is mixed into the next block, also across calls.
                std::copy_n(target, size, m_chain.begin());
                break;
            // This is CFB, since checkInput has refused other modes. The encrypted chaining value
            // is combined with the plaintext; the result is both the output and the next chaining
            // value.
            default:
                m_cipher->encryptBlock(m_chain.data(), m_chain.data());
                for (std::size_t i = 0; i < size; ++i) {
                    m_chain[i] ^= block[i];
                }
                std::copy_n(m_chain.begin(), size, target);
                break;
        }
    }
    return true;
}

bool CRijndael::Decrypt(const char* in, char* out, std::size_t length, int mode) {
    if (!checkInput(length, mode, "Decrypt")) {
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(m_cipher->blockSize());
    std::vector<unsigned char> block(size);
    for (std::size_t offset = 0; offset < length; offset += size) {
        const auto* source = reinterpret_cast<const unsigned char*>(in + offset);
        auto* target = reinterpret_cast<unsigned char*>(out + offset);
        std::copy_n(source, size, block.begin());
        switch (mode) {
            case ECB:
                m_cipher->decryptBlock(block.data(), target);
                break;
            case CBC:
                m_cipher->decryptBlock(block.data(), target);
                for (std::size_t i = 0; i < size; ++i) {
                    target[i] ^= m_chain[i];
                }
                // The next block needs this block's ciphertext, which decrypting in place has
                // overwritten in the buffer, so it comes from the copy.
                std::copy(block.begin(), block.end(), m_chain.begin());
                break;
            default:
                // CFB uses the encrypting direction here too: the same key stream is rebuilt, and
                // a second XOR removes it.
                m_cipher->encryptBlock(m_chain.data(), m_chain.data());
                for (std::size_t i = 0; i < size; ++i) {
                    target[i] = block[i] ^ m_chain[i];
                }
                std::copy(block.begin(), block.end(), m_chain.begin());
                break;
        }
    }
    return true;
}
