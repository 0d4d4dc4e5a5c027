/*
 * Checks the layers of a texture file from the inside out: the key text, the PVR container around
 * raw pixels, and the CCZ archive that compresses the container and, given a key, encrypts it.
 * Encoded data is read back by separate readers, so header fields are checked as well as the round
 * trip.
 */
#include <gtest/gtest.h>

#include <string>

#include "AssetReaders.h"
#include "TextureArchive.h"
#include "TextureKey.h"

namespace assetgen {
namespace {

using testing::openCcz;
using testing::readCczHeader;
using testing::readPvr;

// The casts wrap at 256, which gives a varied but repeatable pattern. Alpha stays between 200 and
// 249.
std::vector<std::uint8_t> samplePixels(int width, int height) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < width * height; ++i) {
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 7),
                                 static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(200 + i % 50)});
    }
    return rgba;
}

TEST(TextureKey, ParsesFourHexWordsBigEndian) {
    const auto key = parseTextureKey(kDefaultTextureKey);
    ASSERT_TRUE(key);
    EXPECT_EQ(std::string(key->bytes.begin(), key->bytes.end()), "LANTERNA-ARS-KEY");
    // Short words are filled with zeros on the left, so "1" becomes 00 00 00 01, and upper and
    // lower case digits are both accepted.
    const auto mixed = parseTextureKey("1,A0B0C0D0,ffffffff,0");
    ASSERT_TRUE(mixed);
    const std::array<std::uint8_t, 16> expected = {0, 0, 0, 1, 0xa0, 0xb0, 0xc0, 0xd0, 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0};
    EXPECT_EQ(mixed->bytes, expected);
}

TEST(TextureKey, RefusesMalformedText) {
    // Covers too few and too many words, a trailing comma, a word of more than eight digits, stray
    // characters, a leading blank and an empty word.
    for (const char* text : {"", "1,2,3", "1,2,3,4,5", "1,2,3,", "123456789,0,0,0", "1,2,3,4x", "g,0,0,0",
                             " 1,2,3,4", "1,,3,4"}) {
        EXPECT_FALSE(parseTextureKey(text)) << text;
    }
}

TEST(Pvr, HeaderDescribesAnRgba8888TextureTopRowFirst) {
    const auto pixels = samplePixels(3, 2);
    const auto pvr = readPvr(encodePvr(3, 2, pixels));
    // Read as a little-endian number, this is the bytes 'P', 'V', 'R', 3.
    EXPECT_EQ(pvr.version, 0x03525650u);
    EXPECT_EQ(pvr.flags, kPvrPremultiplied);
    EXPECT_EQ(pvr.pixelFormat, 0x0808080861626772ull);  // 'r','g','b','a' then 8 bits each
    EXPECT_EQ(pvr.colourSpace, 0u);
    EXPECT_EQ(pvr.channelType, 0u);
    EXPECT_EQ(pvr.width, 3u);
    EXPECT_EQ(pvr.height, 2u);
    EXPECT_EQ(pvr.depth, 1u);
    EXPECT_EQ(pvr.surfaces, 1u);
    EXPECT_EQ(pvr.faces, 1u);
    EXPECT_EQ(pvr.mipmaps, 1u);
    EXPECT_EQ(pvr.metadataSize, 0u);
    EXPECT_EQ(pvr.pixels, pixels);
}

TEST(Pvr, RefusesPixelsOfTheWrongSize) {
    // The sample holds 3 * 1 * 4 = 12 bytes where a 2 by 2 texture needs 16.
    EXPECT_THROW(encodePvr(2, 2, samplePixels(3, 1)), std::invalid_argument);
}

TEST(Ccz, PlainArchiveHasItsHeaderAndAZlibStream) {
    const auto data = encodePvr(16, 8, samplePixels(16, 8));
    const auto archive = encodeCcz(data, nullptr);
    const auto header = readCczHeader(archive);
    EXPECT_EQ(header.magic, "CCZ!");
    EXPECT_EQ(header.compression, 0);
    EXPECT_EQ(header.version, 2);
    EXPECT_EQ(header.reserved, 0u);
    EXPECT_EQ(header.length, data.size());
    // The header takes 16 bytes, so the compressed stream of a plain archive starts right here.
    EXPECT_EQ(archive[16], 0x78);  // zlib stream header
    EXPECT_EQ(openCcz(archive, nullptr), data);
}

TEST(Ccz, ProtectedArchiveDecryptsOnlyWithItsKey) {
    const auto key = *parseTextureKey(kDefaultTextureKey);
    const auto other = *parseTextureKey("1,2,3,4");
    const auto data = encodePvr(32, 32, samplePixels(32, 32));
    const auto archive = encodeCcz(data, &key);
    const auto header = readCczHeader(archive);
    EXPECT_EQ(header.magic, "CCZp");
    EXPECT_EQ(header.length, data.size());
    // In a protected archive the IV fills bytes 16 to 31 and pushes the stream to byte 32.
    EXPECT_NE(archive[32], 0x78) << "the stream after the IV must not be readable zlib";
    EXPECT_EQ(openCcz(archive, &key), data);
    // A wrong key and a missing key must both give an empty result, not garbage data.
    EXPECT_FALSE(openCcz(archive, &other));
    EXPECT_FALSE(openCcz(archive, nullptr));
}

TEST(Ccz, SameInputGivesTheSameArchiveAndOtherInputAnotherIv) {
    const auto key = *parseTextureKey(kDefaultTextureKey);
    const auto a = encodePvr(8, 8, samplePixels(8, 8));
    auto b = a;
    // Changes one bit of the last pixel's alpha; even so small a difference must lead to another
    // IV.
    b.back() ^= 1;
    const auto first = encodeCcz(a, &key);
    EXPECT_EQ(encodeCcz(a, &key), first);
    const auto changed = encodeCcz(b, &key);
    // Compares just the 16 IV bytes that follow the header. The IV comes from the input rather
    // than from chance, which is why the repeated archive above is identical.
    EXPECT_FALSE(std::equal(first.begin() + 16, first.begin() + 32, changed.begin() + 16));
}

}  // namespace
}  // namespace assetgen
