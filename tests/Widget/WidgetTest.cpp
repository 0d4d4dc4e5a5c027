/*
 * Gives each widget test its own engine state, although the director, caches and search paths are
 * shared by the whole process. SetUp resets the director, sets the search paths and the archive
 * key and starts an empty scene; TearDown empties the caches and puts the old paths back. In
 * between, tests draw into the offscreen renderer and read pixels from it. Sheets made by
 * writeSheet go to the scratch folder and are then loaded by name like the built ones.
 */
#include "WidgetTest.h"

#include <cstdlib>
#include <cstdio>
#include <filesystem>

#include "Data/BuildSettings.h"
#include "engine/base/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/graphics/TextureCache.h"

using namespace engine;

void WidgetTest::SetUp() {
    Director::shared().reset();
    Director::shared().setFrameSize({kWidth, kHeight});
    Director::shared().setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::ShowAll);
    const char* assets = std::getenv("LANTERNA_ASSET_DIR");
    // The null check comes first, as a path cannot be built from a null pointer. A failed
    // assertion here ends SetUp and the test body is skipped, but TearDown still runs.
    ASSERT_TRUE(assets && std::filesystem::exists(std::filesystem::path(assets) / "fonts"))
        << "the built art is needed (LANTERNA_ASSET_DIR)";
    // Saved before the next line replaces them, so that TearDown can restore them.
    m_previousSearchPaths = FileUtils::shared().searchPaths();
    FileUtils::shared().setSearchPaths({m_folder.path().string() + "/", std::string(assets) + "/"});
    const auto key = parseArchiveKey(BuildSettings::textureKey());
    ASSERT_TRUE(key);
    // Set before a test body runs, so that sheets in protected archives can be loaded from the
    // start.
    SpriteFrameCache::shared().setArchiveKey(*key);
    m_scene = Scene::create();
    Director::shared().runWithScene(m_scene);
}

void WidgetTest::TearDown() {
    // The scene goes first, then the frames, then the textures they were cut from. The pool is
    // drained after them, so that autoreleased objects of one test do not reach the next.
    Director::shared().reset();
    SpriteFrameCache::shared().removeSpriteFrames();
    TextureCache::shared().removeAllTextures();
    AutoreleasePool::shared().drain();
    FileUtils::shared().setSearchPaths(m_previousSearchPaths);
}

// pixelAt keeps returning this picture until the next draw.
void WidgetTest::drawFrame() { Director::shared().drawScene(m_renderer); }

Color4B WidgetTest::drawnAt(int x, int y) {
    drawFrame();
    return m_renderer.pixelAt(x, y);
}

void WidgetTest::loadSheet(const std::string& plist) {
    // A failed assertion leaves only this helper; the calling test is marked as failed but goes
    // on.
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile(plist)) << plist;
}

void WidgetTest::writeSheet(const std::vector<std::pair<std::string, Color4B>>& frames, int width, int height) {
    // The frames stand side by side in one row. Two frames of 10 x 8 give a 20 x 8 picture, with
    // the second frame at {{10,0},{10,8}}.
    testing_graphics::Picture picture(width * static_cast<int>(frames.size()), height, {0, 0, 0, 0});
    std::string list;
    int x = 0;
    for (const auto& [name, color] : frames) {
        picture.fill(x, 0, width, height, color);
        char entry[512];
        // Each frame is untrimmed and unrotated: no offset, and a source size equal to the frame
        // size.
        std::snprintf(entry, sizeof entry,
                      "<key>%s</key><dict><key>frame</key><string>{{%d,0},{%d,%d}}</string>"
                      "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                      "<key>sourceColorRect</key><string>{{0,0},{%d,%d}}</string>"
                      "<key>sourceSize</key><string>{%d,%d}</string></dict>",
                      name.c_str(), x, width, height, width, height, width, height);
        list += entry;
        x += width;
    }
    // Both files have to be written before the load below, since the list names its picture
    // through textureFileName.
    m_folder.write("test_sheet.png", testing_graphics::encodePng(picture));
    m_folder.write("test_sheet.plist",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" +
                       list +
                       "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                       "<key>textureFileName</key><string>test_sheet.png</string><key>size</key><string>{" +
                       std::to_string(picture.width) + "," + std::to_string(height) + "}</string></dict></dict></plist>");
    loadSheet("test_sheet.plist");
}

void WidgetTest::savePng(const std::string& name) const {
    // Without the variable nothing is written, so no check may depend on these pictures.
    if (const char* folder = std::getenv("LANTERNA_TEST_PICTURES")) {
        m_renderer.savePng(std::string(folder) + "/" + name);
    }
}

::testing::AssertionResult colorNear(const Color4B& actual, const Color4B& expected, int tolerance) {
    // The channels are compared as int, so a difference below zero does not wrap. A difference
    // equal to the tolerance still passes: with 3, 100 matches 103 but not 104.
    const auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b) &&
        near(actual.a, expected.a)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "colour (" << int(actual.r) << ", " << int(actual.g) << ", "
                                         << int(actual.b) << ", " << int(actual.a) << "), expected ("
                                         << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b)
                                         << ", " << int(expected.a) << ")";
}
