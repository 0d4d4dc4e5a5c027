/*
 * Writes small pictures and XML frame lists to a scratch folder, loads them through the sprite
 * frame cache and checks the frames, the drawn pixels and the logged messages. The fixture runs
 * its tests once for list format 2 and once for format 3, on the same encoded sheet. The other
 * tests use format 2 lists or raw XML to cover rejected input and the removal of sheets. The frame
 * and texture caches are shared and outlive a test, so the tests that load lists clear the frames
 * before they begin. Messages are looked up in a LogCapture, which has to exist before the call
 * that logs them.
 */
#include <gtest/gtest.h>

#include "GraphicsFixtures.h"
#include "engine/base/Log.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/graphics/SpriteSheetReader.h"
#include "engine/graphics/TextureCache.h"
#include "engine/render/OffscreenRenderer.h"

using namespace engine;
using namespace testing_graphics;

namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kYellow{255, 255, 0, 255};
// Transparent background with all channels at 0, so a read that misses its frame matches none of
// the four colours.
constexpr Color4B kClear{0, 0, 0, 0};

// 16x16 sheet: "plain" 4x2 red at (0,0); "turned" (upright 4x2, green top-left pixel, else blue)
// stored turned clockwise as 2x4 at (8,0); "trimmed" 4x2 yellow at (0,8), from a 10x10 original.
Picture sheetPicture() {
    Picture picture(16, 16, kClear);
    picture.fill(0, 0, 4, 2, kRed);
    picture.fill(8, 0, 2, 4, kBlue);
    // A clockwise turn moves the upright frame's top-left pixel to the top right. The stored frame
    // covers x 8 and 9, so the green pixel belongs at (9,0).
    picture.fill(9, 0, 1, 1, kGreen);
    picture.fill(0, 8, 4, 2, kYellow);
    return picture;
}

// Builds the same three frames with the key names of format 2 or, for any other number, those of
// format 3. The number is also written into the metadata, so keys and declared format agree for 2
// and 3.
std::string frameList(int format, const std::string& textureFile) {
    const bool two = format == 2;
    // Writes one frame's entry. The rectangle's size is the upright one even for a turned frame:
    // "turned.png" says {4,2} although it takes up 2x4 pixels in the sheet.
    const auto frame = [&](const char* name, const char* rect, const char* offset, bool rotated, const char* source) {
        std::string entry = std::string("<key>") + name + "</key><dict>";
        entry += std::string("<key>") + (two ? "frame" : "textureRect") + "</key><string>" + rect + "</string>";
        entry += std::string("<key>") + (two ? "offset" : "spriteOffset") + "</key><string>" + offset + "</string>";
        entry += std::string("<key>") + (two ? "rotated" : "textureRotated") + "</key>" + (rotated ? "<true/>" : "<false/>");
        entry += std::string("<key>") + (two ? "sourceSize" : "spriteSourceSize") + "</key><string>" + source + "</string>";
        // The trimmed size stands under a different key in each format, always as 4x2, which fits
        // all three frames.
        if (!two) {
            entry += "<key>spriteSize</key><string>{4,2}</string><key>aliases</key><array/>";
        } else {
            entry += "<key>sourceColorRect</key><string>{{0,0},{4,2}}</string>";
        }
        return entry + "</dict>";
    };
    // The frames stand before the metadata, so a reader meets them before it knows which format
    // they are in.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>" +
           frame("plain.png", "{{0,0},{4,2}}", "{0,0}", false, "{4,2}") +
           frame("turned.png", "{{8,0},{4,2}}", "{0,0}", true, "{4,2}") +
           frame("trimmed.png", "{{0,8},{4,2}}", "{2,-1}", false, "{10,10}") +
           "</dict><key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
           "</integer><key>textureFileName</key><string>" + textureFile +
           "</string><key>size</key><string>{16,16}</string></dict></dict></plist>";
}

// The parameter is the number of the list format.
class SpriteSheetsTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        SpriteFrameCache::shared().removeSpriteFrames();
        TextureCache::shared().removeAllTextures();
        // The sheet below is encoded with these same four numbers. The cache needs them before a
        // test loads the list, or it could not decode the picture.
        SpriteFrameCache::shared().setArchiveKey({1, 2, 3, 4});
        m_folder.write("sheets/symbols.pvr.ccz", encodeCcz(encodePvr(sheetPicture()), ArchiveKey{1, 2, 3, 4}));
        // The list names its texture without a folder, although both files lie in "sheets", so the
        // name has to be resolved from where the list lies.
        m_folder.write("sheets/symbols.plist", frameList(GetParam(), "symbols.pvr.ccz"));
    }
    void TearDown() override {
        SpriteFrameCache::shared().removeSpriteFrames();
        TextureCache::shared().removeAllTextures();
        // Releases what the test left in the autorelease pool, so it does not pile up into the
        // next test.
        AutoreleasePool::shared().drain();
    }

    ScratchFolder m_folder;
};

}  // namespace

TEST_P(SpriteSheetsTest, ReadsPlainRotatedAndTrimmedFrames) {
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("sheets/symbols.plist"));
    const SpriteFrameCache& cache = SpriteFrameCache::shared();

    SpriteFrame* plain = cache.spriteFrameByName("plain.png");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->rect(), Rect(0, 0, 4, 2));
    // The last pixel of the 4x2 frame, so an area that is too narrow or too low would show here.
    EXPECT_EQ(plain->texture()->pixelAt(3, 1), kRed);

    SpriteFrame* turned = cache.spriteFrameByName("turned.png");
    ASSERT_TRUE(turned);
    // The position is not compared, since the upright copy need not lie where the turned one was
    // stored. The pixel checks below start from the frame's own rectangle for the same reason.
    EXPECT_EQ(turned->rect().size, Size(4, 2));
    EXPECT_EQ(turned->originalSize(), Size(4, 2));
    // Turned back upright: the green pixel is the top-left one again.
    EXPECT_EQ(turned->texture()->pixelAt(turned->rect().minX(), turned->rect().minY()), kGreen);
    // The opposite corner, 3 right and 1 down. Together with the green pixel it shows that width
    // and height were not swapped.
    EXPECT_EQ(turned->texture()->pixelAt(turned->rect().minX() + 3, turned->rect().minY() + 1), kBlue);

    SpriteFrame* trimmed = cache.spriteFrameByName("trimmed.png");
    ASSERT_TRUE(trimmed);
    // The offset runs from the centre of the original picture to the centre of the trimmed part.
    EXPECT_EQ(trimmed->offset(), Vec2(2, -1));
    EXPECT_EQ(trimmed->originalSize(), Size(10, 10));
}

TEST_P(SpriteSheetsTest, TrimmedFrameDrawsWhereItLayInTheOriginal) {
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("sheets/symbols.plist"));
    RefPtr<Sprite> sprite(Sprite::createWithSpriteFrameName("trimmed.png"));
    ASSERT_TRUE(sprite);
    // The sprite takes the size of the untrimmed original, not the 4x2 that are left, so trimming
    // a picture does not move or shrink its box.
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
    sprite->setPosition(20, 20);
    // A 10x10 box centred on (20,20) runs from 15 to 25. A centred 4x2 part would leave 3 columns
    // and 4 rows before it, and the offset (2,-1) then shifts it to (20,18).
    OffscreenRenderer renderer(40, 40);
    renderer.beginFrame();
    sprite->visit(renderer, AffineTransform::identity());
    renderer.endFrame();
    // Original box from (15,15); trimmed part at (15 + 3 + 2, 15 + 4 - 1), 4 x 2.
    EXPECT_EQ(renderer.pixelAt(20, 18), kYellow);
    // The far corner of the part: 20 + 3 and 18 + 1.
    EXPECT_EQ(renderer.pixelAt(23, 19), kYellow);
    // Yellow has a red of 255, so 0 means nothing was drawn. The three points are the column
    // before the part, the row just past it (18 + 2) and the empty margin of the original.
    EXPECT_EQ(renderer.pixelAt(19, 18).r, 0);
    EXPECT_EQ(renderer.pixelAt(20, 20).r, 0);
    EXPECT_EQ(renderer.pixelAt(16, 16).r, 0);
}

// Runs each TEST_P above twice, with format 2 and with format 3.
INSTANTIATE_TEST_SUITE_P(Formats, SpriteSheetsTest, ::testing::Values(2, 3));

// Each list has to fail as a whole, with a message that contains the given words. Two numbers are
// close traps: 2.5 would be cut to 2 by a cast, and 4294967298 is 2^32 + 2, whose low 32 bits are
// 2, so both could pass for the supported format 2.
TEST(SpriteSheetReaderTest, RejectsListsItCannotRead) {
    const struct {
        const char* xml;
        const char* error;
    } cases[] = {
        {"<plist><dict><key>frames</key>", "XML error"},
        {"<plist><dict><key>frames</key><dict/></dict></plist>", "no \"frames\""},
        {"<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>format</key><integer>1</integer></dict></dict></plist>",
         "format 1"},
        // Numbers no int holds (a cast of them would be undefined) or that are not whole.
        {"<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>format</key><real>1e39</real></dict></dict></plist>",
         "unsupported frame list format"},
        {"<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>format</key><real>-1e39</real></dict></dict></plist>",
         "unsupported frame list format"},
        {"<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>format</key><real>nan</real></dict></dict></plist>",
         "unsupported frame list format"},
        {"<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>format</key><real>2.5</real></dict></dict></plist>",
         "unsupported frame list format"},
        {"<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>format</key><integer>4294967298</integer></dict></dict></plist>",
         "unsupported frame list format"},
        {"<plist><dict><key>frames</key><dict><key>a</key><dict><key>frame</key><string>{{0,0},{0,0}}</string></dict></dict>"
         "<key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>",
         "no size"},
    };
    for (const auto& c : cases) {
        // A fresh string per case, so a message left from the case before cannot match.
        std::string error;
        EXPECT_FALSE(readSpriteSheet(c.xml, error)) << c.xml;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// A bad frame costs only itself: the list still loads, the good frame is there, and each one left
// out is logged with its own name and the list's.
TEST(SpriteFrameCacheTest, FramesOutsideTheirTextureAreLeftOut) {
    ScratchFolder folder;
    SpriteFrameCache::shared().removeSpriteFrames();
    folder.write("small.png", encodePng(Picture(8, 8, kRed)));
    // These entries have no source size, and "fits.png" loads all the same, so that key is
    // optional in format 2.
    const auto entry = [](const char* name, const char* rect, bool rotated, const char* offset) {
        return std::string("<key>") + name + "</key><dict><key>frame</key><string>" + rect +
               "</string><key>rotated</key>" + (rotated ? "<true/>" : "<false/>") + "<key>offset</key><string>" + offset +
               "</string></dict>";
    };
    // The texture is 8x8. "fits.png" touches its edges exactly and is allowed. "wide.png" ends at
    // 4 + 8 = 12, and "turned.png" is stored 9 wide and 2 high. Comparisons with NaN are false, so
    // a plain test for "below 0" would let "nan.png" through. 1e30 fits no int, and "offset.png"
    // has a good rectangle but a NaN in its offset.
    folder.write("odd.plist", "<plist><dict><key>frames</key><dict>" + entry("fits.png", "{{0,0},{8,8}}", false, "{0,0}") +
                                  entry("wide.png", "{{4,0},{8,2}}", false, "{0,0}") +
                                  entry("turned.png", "{{0,0},{2,9}}", true, "{0,0}") +
                                  entry("nan.png", "{{-nan,0},{2,2}}", false, "{0,0}") +
                                  entry("huge.png", "{{0,0},{1e30,2}}", true, "{0,0}") +
                                  entry("offset.png", "{{0,0},{2,2}}", false, "{-nan,1}") +
                                  "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                                  "<key>textureFileName</key><string>small.png</string></dict></dict></plist>");
    LogCapture capture;
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("odd.plist"));
    EXPECT_TRUE(SpriteFrameCache::shared().spriteFrameByName("fits.png"));
    for (const char* name : {"wide.png", "turned.png", "nan.png", "huge.png", "offset.png"}) {
        EXPECT_FALSE(SpriteFrameCache::shared().spriteFrameByName(name)) << name;
        EXPECT_TRUE(capture.contains(std::string("frame \"") + name + "\" of \"odd.plist\" is malformed or lies outside its texture")) << name;
    }
    SpriteFrameCache::shared().removeSpriteFrames();
    TextureCache::shared().removeAllTextures();
    AutoreleasePool::shared().drain();
}

TEST(SpriteFrameCacheTest, MissingListsTexturesAndFramesLogAndCreateNothing) {
    ScratchFolder folder;
    SpriteFrameCache::shared().removeSpriteFrames();
    // A well-formed list whose texture is never written to the folder.
    folder.write("lonely.plist", frameList(2, "gone.pvr.ccz"));
    LogCapture capture;
    EXPECT_FALSE(SpriteFrameCache::shared().addSpriteFramesWithFile("absent.plist"));
    EXPECT_TRUE(capture.contains("frame list \"absent.plist\" not found"));
    EXPECT_FALSE(SpriteFrameCache::shared().addSpriteFramesWithFile("lonely.plist"));
    EXPECT_TRUE(capture.contains("texture \"gone.pvr.ccz\" of \"lonely.plist\" is missing"));
    // "lonely.plist" does describe a "plain.png", but since its texture could not be loaded, none
    // of its frames may have entered the cache.
    EXPECT_FALSE(Sprite::createWithSpriteFrameName("plain.png"));
    EXPECT_TRUE(capture.contains("Sprite: sprite frame \"plain.png\" not found"));
    EXPECT_FALSE(Sprite::create("no/such/picture.png"));
    EXPECT_TRUE(capture.contains("Sprite: picture \"no/such/picture.png\" is not available"));
    AutoreleasePool::shared().drain();
    TextureCache::shared().removeAllTextures();
}

// A failed change of frame has to look the name up before it touches the sprite. The call returns
// false, and size and texture stay those of "one.png".
TEST(SpriteFrameCacheTest, RepointingToAMissingFrameKeepsThePicture) {
    ScratchFolder folder;
    folder.write("one.png", encodePng(Picture(2, 2, kRed)));
    RefPtr<Sprite> sprite(Sprite::create("one.png"));
    ASSERT_TRUE(sprite);
    LogCapture capture;
    EXPECT_FALSE(sprite->initWithSpriteFrameName("missing.png"));
    EXPECT_TRUE(capture.contains("missing.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(2, 2));
    EXPECT_TRUE(sprite->getTexture());
    AutoreleasePool::shared().drain();
    TextureCache::shared().removeAllTextures();
}

namespace {

// A format 2 list of 2x2 frames at the top-left of `texture`.
std::string squareFrames(const std::vector<std::string>& names, const std::string& texture) {
    // All frames share one rectangle, because the tests that use these lists care about names and
    // textures, not about pixels.
    std::string frames;
    for (const std::string& name : names) {
        frames += "<key>" + name + "</key><dict><key>frame</key><string>{{0,0},{2,2}}</string><key>offset</key>"
                  "<string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key><string>{2,2}</string></dict>";
    }
    return "<plist><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>" + texture +
           "</string></dict></dict></plist>";
}

}  // namespace

// Three lists on two textures: "machine" and "topbar" both define "frame.png", and "dialogs"
// borrows the top bar's texture. Dropping a list may take away neither a name that a later list
// took over nor a texture that another list still uses.
TEST(SpriteFrameCacheTest, RemovingOneSheetKeepsTheOthersAndTheSpritesInUse) {
    ScratchFolder folder;
    SpriteFrameCache& cache = SpriteFrameCache::shared();
    cache.removeSpriteFrames();
    TextureCache::shared().removeAllTextures();
    folder.write("machine.png", encodePng(Picture(2, 2, kRed)));
    folder.write("machine.plist", squareFrames({"reel.png", "frame.png"}, "machine.png"));
    folder.write("topbar.png", encodePng(Picture(2, 2, kBlue)));
    folder.write("topbar.plist", squareFrames({"coin.png", "frame.png"}, "topbar.png"));
    folder.write("dialogs.plist", squareFrames({"close.png"}, "topbar.png"));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("machine.plist"));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("topbar.plist"));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("dialogs.plist"));
    // Keeps a sprite on the machine's texture while its list is removed below.
    const RefPtr<Sprite> onScreen(Sprite::createWithSpriteFrameName("reel.png"));
    ASSERT_TRUE(onScreen);

    cache.removeSpriteFramesFromFile("machine.plist");
    EXPECT_FALSE(cache.spriteFrameByName("reel.png"));
    EXPECT_TRUE(cache.spriteFrameByName("coin.png"));
    ASSERT_TRUE(cache.spriteFrameByName("frame.png"));  // the top bar's own, loaded later
    // The name alone would not show whose frame is left, so its texture is compared with the top
    // bar's.
    EXPECT_EQ(cache.spriteFrameByName("frame.png")->texture(), TextureCache::shared().textureForName("topbar.png"));
    // No other loaded list uses this texture, so the texture cache lets go of it along with the
    // list.
    EXPECT_FALSE(TextureCache::shared().textureForName("machine.png"));
    // The sprite holds its own reference, so the texture lives on after the cache has dropped it
    // and the picture stays on screen.
    ASSERT_TRUE(onScreen->getTexture());
    EXPECT_EQ(onScreen->getTexture()->name(), "machine.png");

    // Two lists on one texture: dropping one keeps the texture for the other.
    cache.removeSpriteFramesFromFile("dialogs.plist");
    EXPECT_FALSE(cache.spriteFrameByName("close.png"));
    EXPECT_TRUE(TextureCache::shared().textureForName("topbar.png"));

    // Removing a list that was never loaded changes nothing.
    cache.removeSpriteFramesFromFile("never-loaded.plist");
    EXPECT_TRUE(cache.spriteFrameByName("coin.png"));
    // A removed list is read again when asked for.
    ASSERT_TRUE(cache.addSpriteFramesWithFile("machine.plist"));
    EXPECT_TRUE(cache.spriteFrameByName("reel.png"));
    // The cache had dropped this texture, so loading the list again also has to bring the picture
    // back, even while the old one is still held by the sprite.
    EXPECT_TRUE(TextureCache::shared().textureForName("machine.png"));

    cache.removeSpriteFrames();
    TextureCache::shared().removeAllTextures();
    AutoreleasePool::shared().drain();
}
