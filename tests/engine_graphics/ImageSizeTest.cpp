#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "GraphicsFixtures.h"
#include "engine/graphics/ImageSize.h"

using namespace engine;
using namespace testing_graphics;

namespace {

// SOI, an APP0 segment, then a baseline frame header of `width` x `height`.
std::vector<uint8_t> jpegHeader(int width, int height, uint8_t frameMarker = 0xc0) {
    return {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0,
            0xff, 0xff,  // fill byte before the marker
            0xff, frameMarker, 0x00, 0x11, 0x08, static_cast<uint8_t>(height >> 8), static_cast<uint8_t>(height),
            static_cast<uint8_t>(width >> 8), static_cast<uint8_t>(width), 0x03};
}

TEST(ImageSizeTest, ReadsTheDeclaredSizeWithoutDecoding) {
    const auto png = readImageSize(encodePng(Picture(37, 21, {1, 2, 3, 255})));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 37);
    EXPECT_EQ(png->height, 21);

    // A PNG header declaring an enormous picture is read as such, not decoded.
    std::vector<uint8_t> huge = encodePng(Picture(2, 2, {1, 2, 3, 255}));
    huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x86, huge[19] = 0xa0;  // 100000 wide
    const auto hugeSize = readImageSize(huge);
    ASSERT_TRUE(hugeSize);
    EXPECT_EQ(hugeSize->width, 100000);

    for (const uint8_t marker : {uint8_t{0xc0}, uint8_t{0xc2}}) {
        const auto jpeg = readImageSize(jpegHeader(640, 480, marker));
        ASSERT_TRUE(jpeg);
        EXPECT_EQ(jpeg->width, 640);
        EXPECT_EQ(jpeg->height, 480);
    }
}

TEST(ImageSizeTest, AnythingElseHasNoSize) {
    const std::vector<uint8_t> png = encodePng(Picture(4, 4, {1, 2, 3, 255}));
    const std::vector<uint8_t> jpeg = jpegHeader(10, 10);
    const std::vector<std::vector<uint8_t>> cases = {
        {},
        {'<', 'h', 't', 'm', 'l', '>'},
        std::vector<uint8_t>(png.begin(), png.begin() + 20),    // cut inside the header
        std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 28),  // cut inside the frame header
        jpegHeader(0, 10),
        jpegHeader(10, 10, 0xc4),  // a table, not a frame: no frame follows
        {0xff, 0xd8, 0x00, 0x00, 0x00},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_FALSE(readImageSize(cases[i])) << i;
    }
}

}  // namespace
