/*
 * Converts the save document between plain text and its stored string. Sealing pads, encrypts and
 * encodes; opening decodes, decrypts and cuts at the first zero byte. Both key a fresh CRijndael
 * through the same helper, so a changed pass phrase makes older saves unreadable. Failures come
 * back as an empty string.
 */
#include "Data/SaveCipher.h"

#include <algorithm>
#include <vector>

#include "Data/Base64Codec.h"
#include "Data/BuildSettings.h"
#include "Data/CMD5.h"
#include "Data/CRijndael.h"

namespace {

constexpr int kBlock = 16;

bool keySaveCipher(CRijndael& cipher) {
    const std::string key = saveKeyFromPassPhrase(BuildSettings::savePassPhrase());
    // ECB does not chain blocks, so this only fills the parameter.
    static constexpr char kZeroChain[kBlock] = {};
    return cipher.MakeKey(key.data(), kZeroChain, kBlock, kBlock);
}

}  // namespace

std::string saveKeyFromPassPhrase(const std::string& passPhrase) {
    return CMD5(passPhrase).ToString().substr(0, kBlock);
}

std::string padSaveDocument(const std::string& document) {
    std::string padded = document;
    // Lengths 0, 15 and 16 become 16, 16 and 32: a full last block still gains a block of zeros.
    padded.resize(document.size() / kBlock * kBlock + kBlock, '\0');
    return padded;
}

std::string sealSaveDocument(const std::string& document) {
    CRijndael cipher;
    std::string padded = padSaveDocument(document);
    if (!keySaveCipher(cipher) || !cipher.Encrypt(padded.data(), padded.data(), padded.size(), CRijndael::ECB)) {
        return {};
    }
    return voskSaveData(reinterpret_cast<const unsigned char*>(padded.data()), static_cast<unsigned>(padded.size()));
}

std::string openSaveDocument(const std::string& stored) {
    const std::string encrypted = voskParseData(stored);
    // An incomplete block at the end is left out, so 35 decoded bytes decrypt as 32.
    const std::size_t wholeBlocks = encrypted.size() / kBlock * kBlock;
    CRijndael cipher;
    // One byte longer than the data and zero-filled, so the text always ends in a 0.
    std::vector<char> plain(encrypted.size() + 1, '\0');
    if (wholeBlocks == 0 || !keySaveCipher(cipher) ||
        !cipher.Decrypt(encrypted.data(), plain.data(), wholeBlocks, CRijndael::ECB)) {
        return {};
    }
    return std::string(plain.data(), std::find(plain.begin(), plain.end(), '\0') - plain.begin());
}
