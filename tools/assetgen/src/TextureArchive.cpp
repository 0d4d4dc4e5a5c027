/*
 * Builds texture files in memory: encodePvr() puts a 52-byte header before the raw pixels, and
 * encodeCcz() wraps a block of bytes in a compressed container. The PVR header is little-endian
 * and the CCZ header big-endian, hence the separate put functions. With a key, the data is
 * compressed first and encrypted second, because encrypted bytes hardly compress.
 */
#include "TextureArchive.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace assetgen {

namespace {

// Shifting writes the same bytes on any host: 0x03525650 comes out as 50 56 52 03, the letters PVR
// and a 3.
void putLittle32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

void putBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

void putBig16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

std::vector<std::uint8_t> deflate(const std::vector<std::uint8_t>& data) {
    // `size` goes in as the room available, which compressBound() makes enough for the worst case,
    // and comes back as the length used; the resize below cuts off the rest.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<std::uint8_t> out(size);
    if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("zlib compression failed");
    }
    out.resize(size);
    return out;
}

struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// Takes the first 16 of the 32 bytes of SHA-256 over the key followed by the data. CTR mode must
// not repeat a counter sequence for different data under one key, so the IV has to follow the
// content.
std::array<std::uint8_t, 16> deriveIv(const TextureKey& key, const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> input(key.bytes.begin(), key.bytes.end());
    input.insert(input.end(), data.begin(), data.end());
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(input.data(), input.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 failed");
    }
    std::array<std::uint8_t, 16> iv{};
    std::copy(digest, digest + iv.size(), iv.begin());
    return iv;
}

std::vector<std::uint8_t> encryptCtr(const TextureKey& key, const std::array<std::uint8_t, 16>& iv,
                                     const std::vector<std::uint8_t>& data) {
    const std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter> ctx(EVP_CIPHER_CTX_new());
    // CTR adds no padding, so the output is exactly as long as the input.
    std::vector<std::uint8_t> out(data.size());
    int written = 0;
    int tail = 0;
    // The null check must come first, as the later calls use the context. The unique_ptr frees it
    // on the throwing path too.
    if (!ctx ||
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_ctr(), nullptr, key.bytes.data(), iv.data()) != 1 ||
        EVP_EncryptUpdate(ctx.get(), out.data(), &written, data.data(), static_cast<int>(data.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out.data() + written, &tail) != 1) {
        throw std::runtime_error("AES-128-CTR encryption failed");
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> encodePvr(int width, int height, const std::vector<std::uint8_t>& rgba) {
    // The cast makes the whole product a size_t. A 2 x 2 texture needs exactly 16 bytes.
    if (rgba.size() != static_cast<size_t>(width) * height * 4) {
        throw std::invalid_argument("pixel data does not match the texture size");
    }
    std::vector<std::uint8_t> out;
    out.reserve(52 + rgba.size());
    putLittle32(out, 0x03525650);  // version
    putLittle32(out, kPvrPremultiplied);
    putLittle32(out, 'r' | ('g' << 8) | ('b' << 16) | ('a' << 24));  // channel order
    putLittle32(out, 8 | (8 << 8) | (8 << 16) | (8 << 24));          // bits per channel
    putLittle32(out, 0);  // colour space: linear
    putLittle32(out, 0);  // channel type: unsigned normalised byte
    // Height comes before width in this header.
    putLittle32(out, static_cast<std::uint32_t>(height));
    putLittle32(out, static_cast<std::uint32_t>(width));
    putLittle32(out, 1);  // depth
    putLittle32(out, 1);  // surfaces
    putLittle32(out, 1);  // faces
    putLittle32(out, 1);  // mipmap levels
    putLittle32(out, 0);  // metadata size
    out.insert(out.end(), rgba.begin(), rgba.end());
    return out;
}

std::vector<std::uint8_t> encodeCcz(const std::vector<std::uint8_t>& data,
                                    const TextureKey* protectionKey) {
    std::vector<std::uint8_t> out = {'C', 'C', 'Z', protectionKey ? std::uint8_t('p') : std::uint8_t('!')};
    putBig16(out, 0);  // zlib
    putBig16(out, 2);  // container version
    putBig32(out, 0);
    // The length before compression, so that a reader can size its buffer before inflating.
    putBig32(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> stream = deflate(data);
    if (protectionKey) {
        // The IV is derived from the compressed stream, not from `data`, and is stored unencrypted
        // between the 16-byte header and the stream, since decryption needs it first.
        const std::array<std::uint8_t, 16> iv = deriveIv(*protectionKey, stream);
        out.insert(out.end(), iv.begin(), iv.end());
        stream = encryptCtr(*protectionKey, iv, stream);
    }
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

}  // namespace assetgen
