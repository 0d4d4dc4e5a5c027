/*
 * Checks how pictures are arranged on a sheet and what the sheet writes to disk. The packer is
 * tested alone on sizes, then small solid pictures go through a whole sheet, whose frame list and
 * texture are read back and compared pixel by pixel. Plain and protected output differ only in the
 * key pointer given to write(), null for a plain archive.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "AssetReaders.h"
#include "ShelfPacker.h"
#include "SpriteSheet.h"

namespace assetgen {
namespace {

namespace fs = std::filesystem;

// Empties the folder on entry and removes it on exit, also when a fatal assertion leaves the test
// early. The name depends on the process alone, so two of these must not be alive at once: the
// second would delete the first one's files.
struct TempDir {
    fs::path path;
    TempDir() : path(fs::temp_directory_path() / ("assetgen_sheet_" + std::to_string(::getpid()))) {
        fs::remove_all(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

// Colour components are given from 0 to 1 and not yet multiplied by alpha; cairo stores them
// premultiplied.
Canvas solid(int w, int h, double r, double g, double b, double a) {
    Canvas c(w, h);
    cairo_set_source_rgba(c.cr(), r, g, b, a);
    cairo_paint(c.cr());
    return c;
}

TEST(ShelfPacker, PlacesEveryRectangleInsideWithoutOverlapOrTouching) {
    // A fixed seed gives the same sizes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<Size> sizes;
    for (int i = 0; i < 120; ++i) {
        sizes.push_back({static_cast<int>(random() % 200) + 1, static_cast<int>(random() % 90) + 1});
    }
    // One rectangle far wider than the random ones, which are at most 200 wide, so the packing
    // must make room for it.
    sizes.push_back({900, 20});
    const int pad = 2;
    const Packing p = packShelves(sizes, pad);
    ASSERT_EQ(p.places.size(), sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        const auto& a = p.places[i];
        EXPECT_GE(a.x, pad);
        EXPECT_GE(a.y, pad);
        EXPECT_LE(a.x + sizes[i].w + pad, p.width);
        EXPECT_LE(a.y + sizes[i].h + pad, p.height);
        for (size_t j = i + 1; j < sizes.size(); ++j) {
            const auto& b = p.places[j];
            // Two places are apart when a gap of at least pad lies between them along one axis.
            // With pad 2, a rectangle at x = 2 and 10 wide lets its right neighbour start at x =
            // 14.
            const bool apart = a.x + sizes[i].w + pad <= b.x || b.x + sizes[j].w + pad <= a.x ||
                               a.y + sizes[i].h + pad <= b.y || b.y + sizes[j].h + pad <= a.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
}

TEST(SpriteSheet, FrameListNamesEveryFrameAtItsPixels) {
    const TempDir dir;
    const OutputDir out(dir.path);
    SpriteSheet sheet("ui/sample");
    sheet.add("red.png", solid(10, 20, 1, 0, 0, 1));
    sheet.add("half_blue.png", solid(31, 5, 0, 0, 1, 0.5));
    sheet.add("green.png", solid(64, 64, 0, 1, 0, 1));
    // A frame name may be used once per sheet; the refused picture must not show up in the frame
    // count or in red.png's size below.
    EXPECT_THROW(sheet.add("red.png", solid(1, 1, 0, 0, 0, 1)), std::logic_error);
    sheet.write(out, nullptr);

    const auto list = testing::readFrameList(dir.path / "ui/sample.plist");
    EXPECT_EQ(list.format, 2);
    EXPECT_EQ(list.textureFileName, "sample.pvr.ccz");
    ASSERT_EQ(list.frames.size(), 3u);
    EXPECT_EQ(list.rotated.at("red.png"), "false");

    const auto archive = testing::readBytes(dir.path / "ui/sample.pvr.ccz");
    EXPECT_EQ(testing::readCczHeader(archive).magic, "CCZ!");
    const auto texture = testing::readPvr(*testing::openCcz(archive, nullptr));
    EXPECT_EQ(list.size, "{" + std::to_string(texture.width) + "," + std::to_string(texture.height) + "}");

    struct Expect {
        const char* frame;
        int w, h;
        std::array<std::uint8_t, 4> pixel;  // premultiplied
    };
    for (const Expect& e : {Expect{"red.png", 10, 20, {255, 0, 0, 255}}, Expect{"half_blue.png", 31, 5, {0, 0, 128, 128}},
                            Expect{"green.png", 64, 64, {0, 255, 0, 255}}}) {
        const auto r = list.frames.at(e.frame);
        EXPECT_EQ(r.w, e.w);
        EXPECT_EQ(r.h, e.h);
        // Opposite corners are enough to catch a frame that is shifted or has the wrong size, as
        // the pictures are of one colour.
        for (const auto& [x, y] : {std::pair{r.x, r.y}, std::pair{r.x + r.w - 1, r.y + r.h - 1}}) {
            const std::uint8_t* p = &texture.pixels[(static_cast<size_t>(y) * texture.width + x) * 4];
            for (int c = 0; c < 4; ++c) {
                // Half of 255 is 127.5, so a tolerance of one accepts rounding either way.
                EXPECT_NEAR(p[c], e.pixel[c], 1) << e.frame << " channel " << c;
            }
        }
        // The padding around a frame stays empty.
        const std::uint8_t* outside = &texture.pixels[(static_cast<size_t>(r.y) * texture.width + r.x - 1) * 4];
        EXPECT_EQ(outside[3], 0) << e.frame;
    }
}

TEST(SpriteSheet, ProtectedSheetHoldsTheSamePixels) {
    const TempDir dir;
    const OutputDir out(dir.path);
    const auto key = *parseTextureKey(kDefaultTextureKey);
    SpriteSheet sheet("ui/locked/locked");
    sheet.add("a.png", solid(12, 12, 1, 1, 0, 1));
    sheet.write(out, &key);
    const auto archive = testing::readBytes(dir.path / "ui/locked/locked.pvr.ccz");
    EXPECT_EQ(testing::readCczHeader(archive).magic, "CCZp");
    const auto content = testing::openCcz(archive, &key);
    ASSERT_TRUE(content);
    const auto texture = testing::readPvr(*content);
    const auto r = testing::readFrameList(dir.path / "ui/locked/locked.plist").frames.at("a.png");
    const std::uint8_t* p = &texture.pixels[(static_cast<size_t>(r.y) * texture.width + r.x) * 4];
    EXPECT_EQ((std::array<std::uint8_t, 4>{p[0], p[1], p[2], p[3]}), (std::array<std::uint8_t, 4>{255, 255, 0, 255}));
}

}  // namespace
}  // namespace assetgen
