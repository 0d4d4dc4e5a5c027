#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include <zlib.h>

#include "GraphicsFixtures.h"
#include "engine/base/Log.h"
#include "engine/graphics/AesCtr.h"
#include "engine/graphics/ArchiveKey.h"
#include "engine/graphics/CczArchive.h"
#include "engine/graphics/PvrImage.h"
#include "engine/graphics/TextureCache.h"
#include "engine/render/PictureHeader.h"
#include "engine/render/Surface.h"

using namespace engine;
using namespace testing_graphics;

namespace {

constexpr ArchiveKey kKey{0x4c414e54, 0x45524e41, 0x2d415253, 0x2d4b4559};

// The pixel at (2, 1) differs from the other five in all four channels. A flipped row, a swapped
// channel or a lost alpha value therefore shows up in a single comparison.
Picture samplePicture() {
    Picture picture(3, 2, {10, 20, 30, 255});
    picture.fill(2, 1, 1, 1, {200, 100, 50, 128});
    return picture;
}

}  // namespace

TEST(ArchiveKeyTest, ParsesFourHexWordsAndRejectsAnythingElse) {
    EXPECT_EQ(parseArchiveKey("4c414e54,45524e41,2d415253,2d4b4559"), kKey);
    EXPECT_EQ(parseArchiveKey("1,2,3,ffffffff"), (ArchiveKey{1, 2, 3, 0xffffffff}));
    // In order: nothing at all, too few words, too many, an empty word, a digit that is not hex,
    // nine digits where 32 bits hold eight, and a space.
    for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "1,2,,4", "g,2,3,4", "123456789,2,3,4", "1, 2,3,4"}) {
        EXPECT_FALSE(parseArchiveKey(bad)) << bad;
    }
    // Each word gives its highest byte first: 0x4c414e54 becomes 4c 41 4e 54, which reads "LANT".
    const auto bytes = archiveKeyBytes(kKey);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "LANTERNA-ARS-KEY");
}

TEST(AesCtrTest, MatchesThePublishedCounterModeVector) {
    // NIST SP 800-38A, F.5.1 (CTR-AES128.Encrypt), first block.
    const std::array<uint8_t, 16> key{0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6, 0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};
    const std::array<uint8_t, 16> iv{0xf0, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa, 0xfb, 0xfc, 0xfd, 0xfe, 0xff};
    const std::vector<uint8_t> plain{0x6b, 0xc1, 0xbe, 0xe2, 0x2e, 0x40, 0x9f, 0x96, 0xe9, 0x3d, 0x7e, 0x11, 0x73, 0x93, 0x17, 0x2a};
    const std::vector<uint8_t> cipher{0x87, 0x4d, 0x61, 0x91, 0xb6, 0x20, 0xe3, 0x26, 0x1b, 0xef, 0x68, 0x64, 0x99, 0x0d, 0xb6, 0xce};
    EXPECT_EQ(aes128Ctr(key, iv, plain), cipher);
    // Counter mode XORs the data with a key stream, so the same call with the same key and counter
    // block also decrypts.
    EXPECT_EQ(aes128Ctr(key, iv, cipher), plain);
}

TEST(CczArchiveTest, OpensPlainAndProtectedArchives) {
    const std::vector<uint8_t> payload = encodePvr(samplePicture());
    std::string error;
    EXPECT_EQ(openCczArchive(encodeCcz(payload, std::nullopt), std::nullopt, error), payload) << error;
    // The key is needed on both sides: encodeCcz protects the payload with it, and openCczArchive
    // must return the very bytes that went in.
    EXPECT_EQ(openCczArchive(encodeCcz(payload, kKey), kKey, error), payload) << error;
}

TEST(CczArchiveTest, ReportsDamagedOrUnreadableArchives) {
    const std::vector<uint8_t> payload = encodePvr(samplePicture());
    std::vector<uint8_t> truncated = encodeCcz(payload, std::nullopt);
    truncated.resize(truncated.size() / 2);
    std::vector<uint8_t> longer = encodeCcz(payload, std::nullopt);
    // Bytes 12 to 15 hold the payload length, highest byte first, so changing byte 15 moves the
    // stated length by one while the compressed stream stays whole. One step up and one step down
    // give different messages.
    ++longer[15];
    std::vector<uint8_t> shorter = encodeCcz(payload, std::nullopt);
    --shorter[15];
    // Each row names the input, the key offered and a piece of the expected message. The 32 bytes
    // of 'x' are long enough to get past the length check and fail on the magic, and the bare
    // 16-byte header gets past both and fails in zlib for lack of a stream.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        std::optional<ArchiveKey> key;
        const char* error;
    } cases[] = {
        {"too short", {'C', 'C', 'Z', '!'}, std::nullopt, "too short"},
        {"bad magic", std::vector<uint8_t>(32, 'x'), std::nullopt, "not a CCZ"},
        {"truncated stream", truncated, std::nullopt, "zlib"},
        {"stated length one more", longer, std::nullopt, "does not inflate to the stated length"},
        {"stated length one less", shorter, std::nullopt, "inflates past the stated length"},
        {"header alone", {'C', 'C', 'Z', '!', 0, 0, 0, 2, 0, 0, 0, 0, 0x10, 0, 0, 0}, std::nullopt, "zlib"},
        {"protected without key", encodeCcz(payload, kKey), std::nullopt, "no archive key"},
        {"wrong key", encodeCcz(payload, kKey), ArchiveKey{1, 2, 3, 4}, "wrong archive key"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(openCczArchive(c.bytes, c.key, error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

// Growth of the peak resident size while `work` runs (the kernel's high-water mark, reset first).
long peakGrowthKiB(const std::function<void()>& work) {
    // Returns the number after the field name, or -1 if no line starts with it. std::stol skips
    // the blanks before the number and stops at the unit behind it.
    const auto statusValue = [](const char* field) {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);) {
            // rfind with position 0 can match only at the start of the line, which makes it a
            // prefix test.
            if (line.rfind(field, 0) == 0) {
                return std::stol(line.substr(std::strlen(field)));
            }
        }
        return -1L;
    };
    // Writing 5 makes Linux set the peak back to the current resident size. The stream is a
    // temporary, so it is flushed and closed at the end of this statement, before the first
    // reading is taken.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = statusValue("VmHWM:");
    work();
    return statusValue("VmHWM:") - before;
}

TEST(CczArchiveTest, ShortArchiveClaimingAHugePayloadTakesNoMemoryForIt) {
    // A 16-byte header that claims 256 MiB, and the same with a few bytes of a real stream.
    std::vector<uint8_t> header{'C', 'C', 'Z', '!', 0, 0, 0, 2, 0, 0, 0, 0, 0x10, 0, 0, 0};
    // 4096 equal bytes pack into a short but valid stream. The length bytes are then overwritten
    // with 0x10000000, which is 256 MiB, so inflation starts properly and ends far short of the
    // claim.
    std::vector<uint8_t> started = encodeCcz(std::vector<uint8_t>(4096, 7), std::nullopt);
    started[12] = 0x10;
    started[13] = started[14] = started[15] = 0;
    for (const std::vector<uint8_t>& bytes : {header, started}) {
        std::string error;
        const long growth = peakGrowthKiB([&] { EXPECT_FALSE(openCczArchive(bytes, std::nullopt, error)); });
        // The limit is 16 MiB, counted in KiB. It leaves room for ordinary working buffers, but
        // reserving the claimed 256 MiB and touching it would go well past it.
        EXPECT_LT(growth, 16 * 1024) << bytes.size() << " bytes: " << error;
    }
}

TEST(PvrImageTest, DecodesRgba8888RowsTopFirstAfterMetadata) {
    std::string error;
    const PvrImage image = decodePvr(encodePvr(samplePicture(), true), error);
    ASSERT_TRUE(image.surface) << error;
    // The flag only reports how the colours are stored. The decoder leaves the values alone, as
    // the unchanged 200, 100, 50 with alpha 128 below shows.
    EXPECT_TRUE(image.premultiplied);
    EXPECT_EQ(image.surface->w, 3);
    EXPECT_EQ(image.surface->h, 2);
    EXPECT_EQ(readPixel(*image.surface, 0, 0), (Color4B{10, 20, 30, 255}));
    EXPECT_EQ(readPixel(*image.surface, 2, 1), (Color4B{200, 100, 50, 128}));

    std::vector<uint8_t> truncated = encodePvr(samplePicture());
    // The pixel rows end the file, so a single missing byte is enough for a refusal.
    truncated.pop_back();
    EXPECT_FALSE(decodePvr(truncated, error).surface);
    EXPECT_NE(error.find("truncated"), std::string::npos);
    std::vector<uint8_t> otherFormat = encodePvr(samplePicture());
    // Byte 8 lies in the header's pixel format field, so clearing it names a format the decoder
    // does not take.
    otherFormat[8] = 0;
    EXPECT_FALSE(decodePvr(otherFormat, error).surface);
    EXPECT_NE(error.find("pixel format"), std::string::npos);
}

TEST(TextureCacheTest, LoadsPicturesAndProtectedSheetTexturesByName) {
    ScratchFolder folder;
    folder.write("pics/plain.png", encodePng(samplePicture()));
    folder.write("pics/sheet.pvr.ccz", encodeCcz(encodePvr(samplePicture()), kKey));
    TextureCache cache;
    // The key must be set before the protected sheet is asked for. Without one, addImage logs "no
    // archive key" and returns null.
    cache.setArchiveKey(kKey);

    Texture* png = cache.addImage("pics/plain.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->contentSize(), Size(3, 2));
    EXPECT_EQ(png->pixelAt(2, 1), (Color4B{200, 100, 50, 128}));
    // One pixel with alpha 128 is enough to make the texture not opaque.
    EXPECT_FALSE(png->isOpaque());
    // A second request for an unchanged file returns the same object.
    EXPECT_EQ(cache.addImage("pics/plain.png"), png);

    Texture* sheet = cache.addImage("pics/sheet.pvr.ccz");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->pixelAt(0, 0), (Color4B{10, 20, 30, 255}));
    folder.write("pics/opaque.png", encodePng(Picture(4, 4, {1, 2, 3, 255})));
    EXPECT_TRUE(cache.addImage("pics/opaque.png")->isOpaque());
    // The cache gives up its references first, then the pool gives up those still pending.
    cache.removeAllTextures();
    AutoreleasePool::shared().drain();
}

TEST(TextureCacheTest, PremultipliedSheetsAreDrawnWithStraightColour) {
    ScratchFolder folder;
    Picture premultiplied(1, 1, {100, 50, 0, 128});
    folder.write("p.pvr.ccz", encodeCcz(encodePvr(premultiplied), std::nullopt));
    TextureCache cache;
    cache.setCompressedTexturesPremultiplied(true);
    Texture* texture = cache.addImage("p.pvr.ccz");
    ASSERT_TRUE(texture);
    // Colours are divided by alpha and rounded to the nearest value: 100 * 255 / 128 = 199.2 gives
    // 199, and 50 * 255 / 128 = 99.6 gives 100.
    EXPECT_EQ(texture->pixelAt(0, 0), (Color4B{199, 100, 0, 128}));
    cache.removeAllTextures();
    AutoreleasePool::shared().drain();
}

TEST(TextureCacheTest, AFileWrittenAgainIsReadAgain) {
    ScratchFolder folder;
    folder.write("avatar.avatar", encodePng(Picture(2, 2, {255, 0, 0, 255})));
    TextureCache cache;
    // Holding the first texture keeps it alive after the cache replaces it. It also means the
    // second one cannot land at the same address, so the pointer comparison below is meaningful.
    RefPtr<Texture> first(cache.addImage("avatar.avatar"));
    ASSERT_TRUE(first);
    EXPECT_EQ(cache.addImage("avatar.avatar"), first.get());
    folder.write("avatar.avatar", encodePng(Picture(3, 3, {0, 0, 255, 255})));
    Texture* second = cache.addImage("avatar.avatar");
    ASSERT_TRUE(second);
    EXPECT_NE(second, first.get());
    EXPECT_EQ(second->pixelAt(0, 0), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(first->pixelAt(0, 0), (Color4B{255, 0, 0, 255}));  // still whole for whoever holds it
    cache.removeAllTextures();
    AutoreleasePool::shared().drain();
}

TEST(TextureCacheTest, UnusedTexturesCanBeDropped) {
    ScratchFolder folder;
    folder.write("a.png", encodePng(samplePicture()));
    folder.write("b.png", encodePng(samplePicture()));
    TextureCache cache;
    RefPtr<Texture> kept(cache.addImage("a.png"));
    cache.addImage("b.png");
    // References waiting in the pool are released first, which leaves b.png to the cache alone.
    // a.png is still held by `kept` and so counts as used.
    AutoreleasePool::shared().drain();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.textureForName("a.png"), kept.get());
    EXPECT_FALSE(cache.textureForName("b.png"));
    cache.removeAllTextures();
}

TEST(TextureCacheTest, MissingOrDamagedFilesLogAndGiveNothing) {
    ScratchFolder folder;
    folder.write("broken.png", std::string("not a picture"));
    folder.write("locked.pvr.ccz", encodeCcz(encodePvr(samplePicture()), kKey));
    TextureCache cache;
    // The capture must be in place before the loads, because the reason for a failure is found
    // only in the log.
    LogCapture capture;
    EXPECT_FALSE(cache.addImage("nowhere.png"));
    EXPECT_TRUE(capture.contains("TextureCache: file \"nowhere.png\" not found"));
    EXPECT_FALSE(cache.addImage("broken.png"));
    EXPECT_TRUE(capture.contains("cannot decode"));
    EXPECT_FALSE(cache.addImage("locked.pvr.ccz"));
    EXPECT_TRUE(capture.contains("no archive key"));
    // A failed load leaves no entry behind under its name.
    EXPECT_FALSE(cache.textureForName("broken.png"));
}

// The IHDR chunk's checksum, made right again after its size was changed.
void withHeaderCrc(std::vector<uint8_t>& png) {
    const uLong crc = crc32(0, png.data() + 12, 17);
    for (int i = 0; i < 4; ++i) {
        png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    }
}

std::vector<uint8_t> bytesOf(const char* text, std::size_t length) {
    return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(text), reinterpret_cast<const uint8_t*>(text) + length);
}

// A JPEG signature and start-of-frame of 257 x 257, then an SVG body. A decoder that asks the
// content what it is rasterises the SVG at the size the SVG claims: 50000 x 53000 (10.6 GB) for
// these 43 bytes the picture fuzzer found, 20000 x 16000 (1.3 GB, seconds on the main thread) as
// a tournament avatar. fuzz/engine/seeds/picture holds both.
const std::vector<uint8_t> kSvgBehindJpegHeader =
    bytesOf("\xff\xd8\xff\xc0\x01\x11\x08\x01\x01\x01\x01<svg width=\"5e4\" height=\"5.3e4\">", 43);
const std::vector<uint8_t> kSvgAvatar = bytesOf(
    "\xff\xd8\xff\xc0\x01\x11\x08\x01\x01\x01\x01<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20000\" "
    "height=\"16000\"><rect width=\"20000\" height=\"16000\" fill=\"#c33\"/></svg>\n",
    135);

TEST(PictureDecodingTest, EachKindHasOneDecoderThatNeverGuessesFromTheContent) {
    const std::vector<uint8_t> png = encodePng(samplePicture());
    std::vector<uint8_t> jpegBodyAfterPngSignature(png.begin(), png.begin() + 8);
    jpegBodyAfterPngSignature.insert(jpegBodyAfterPngSignature.end(), kSvgAvatar.begin(), kSvgAvatar.end());
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"fuzz finding: SVG body behind a JPEG header, 43 bytes", kSvgBehindJpegHeader, "JPEG: "},
        {"SVG-bodied avatar", kSvgAvatar, "JPEG: "},
        {"PNG signature before another body", jpegBodyAfterPngSignature, "not a whole PNG or JPEG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(decodeImage(c.bytes, error));
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

// The budget is judged on the size the chosen decoder reads from its own header, before any
// pixel exists: a PNG claiming 8195 x 8194 whose pixels never come is refused for its size,
// not for the missing pixels (a quarter of a gigabyte would have been made for them first).
TEST(PictureDecodingTest, PixelBudgetIsJudgedOnTheDecodersOwnHeaderBeforeAnyPixel) {
    const std::vector<uint8_t> png = encodePng(samplePicture());
    std::string error;
    EXPECT_TRUE(decodeImage(png, error, 6)) << error;
    EXPECT_FALSE(decodeImage(png, error, 5));
    EXPECT_NE(error.find("PNG: picture of 3x2 is over its budget of 5 pixels"), std::string::npos) << error;

    std::vector<uint8_t> huge = png;
    huge[18] = 0x20;  // 8195 wide
    huge[22] = 0x20;  // 8194 high
    withHeaderCrc(huge);
    EXPECT_FALSE(decodeImage(huge, error));
    EXPECT_NE(error.find("PNG: picture of 8195x8194 is over its budget of 16777216 pixels"), std::string::npos)
        << error;
}

TEST(PictureDecodingTest, ReadsPngAndJpegAndRefusesOtherKindsAndClaimedHugeSizes) {
    const std::vector<uint8_t> png = encodePng(samplePicture());
    const char* assets = std::getenv("LANTERNA_ASSET_DIR");
    ASSERT_TRUE(assets);
    std::ifstream in(std::string(assets) + "/ui/avatar_default.jpg", std::ios::binary);
    const std::vector<uint8_t> jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(jpeg.empty());

    std::string error;
    const SurfacePtr fromPng = decodeImage(png, error);
    ASSERT_TRUE(fromPng) << error;
    EXPECT_EQ(readPixel(*fromPng, 2, 1), (Color4B{200, 100, 50, 128}));
    const SurfacePtr fromJpeg = decodeImage(jpeg, error);
    ASSERT_TRUE(fromJpeg) << error;
    const auto jpegHeader = readPictureHeader(jpeg);
    ASSERT_TRUE(jpegHeader);
    EXPECT_EQ(static_cast<uint32_t>(fromJpeg->w), jpegHeader->width);
    EXPECT_EQ(static_cast<uint32_t>(fromJpeg->h), jpegHeader->height);

    std::vector<uint8_t> widePng = png;
    widePng[17] = 0x01;  // width 65536 + 3
    withHeaderCrc(widePng);
    std::vector<uint8_t> tallJpeg = jpeg;
    for (std::size_t i = 2; i + 9 < tallJpeg.size(); ++i) {
        if (tallJpeg[i] == 0xff && (tallJpeg[i + 1] == 0xc0 || tallJpeg[i + 1] == 0xc2)) {
            tallJpeg[i + 5] = 0xea;  // height 0xea.. = 59904 and more
            break;
        }
    }
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"png claiming 65539 wide", widePng, "PNG: picture of 65539x2 is over its budget"},
        {"jpeg claiming 60000 high", tallJpeg, "JPEG: picture of"},
        {"png cut in its header", std::vector<uint8_t>(png.begin(), png.begin() + 20), "not a whole PNG or JPEG"},
        // The decoder would read on past the end of a cut-off file, for ever on some.
        {"png cut before its end", std::vector<uint8_t>(png.begin(), png.end() - 12), "not a whole PNG or JPEG"},
        {"bitmap", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "not a whole PNG or JPEG"},
    };
    for (const auto& c : cases) {
        error.clear();
        EXPECT_FALSE(decodeImage(c.bytes, error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}
