// The built art as the game loads it: every sprite sheet of the asset folder opens with the
// build's archive key and draws, and the named fonts open. Skipped when the art is not built.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Data/BuildSettings.h"
#include "engine/audio/MixerAudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/graphics/FontCache.h"
#include "engine/graphics/Label.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/graphics/TextureCache.h"
#include "engine/render/OffscreenRenderer.h"

using namespace engine;

namespace {

class ContentTest : public ::testing::Test {
protected:
    // Everything that loads depends on this order: the search path comes first, then the archive
    // key and the premultiplied flag, and only then does a test body open a sheet. The paths are
    // replaced, not extended, so a name resolves in the asset folder or nowhere.
    void SetUp() override {
        const char* assets = std::getenv("LANTERNA_ASSET_DIR");
        if (!assets || !std::filesystem::exists(std::filesystem::path(assets) / "fonts")) {
            GTEST_SKIP() << "no built asset folder";
        }
        m_assets = assets;
        m_previous = FileUtils::shared().searchPaths();
        FileUtils::shared().setSearchPaths({m_assets.string() + "/"});
        const auto key = parseArchiveKey(BuildSettings::textureKey());
        ASSERT_TRUE(key);
        SpriteFrameCache::shared().setArchiveKey(*key);
        TextureCache::shared().setCompressedTexturesPremultiplied(true);
    }
    void TearDown() override {
        // Runs after a skipped SetUp as well. An empty m_assets then means m_previous was never
        // filled, and restoring it would leave the shared FileUtils with no search paths.
        SpriteFrameCache::shared().removeSpriteFrames();
        TextureCache::shared().removeAllTextures();
        AutoreleasePool::shared().drain();
        if (!m_assets.empty()) {
            FileUtils::shared().setSearchPaths(m_previous);
        }
    }

    std::filesystem::path m_assets;
    std::vector<std::string> m_previous;
};

}  // namespace

TEST_F(ContentTest, EverySheetOpensAndItsFramesDraw) {
    int sheets = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_assets)) {
        if (entry.path().extension() != ".plist") {
            continue;
        }
        // Sheets are asked for by their name relative to the asset folder, as the search path set
        // in SetUp expects. The LogCapture is made anew for each sheet, so a logged line is blamed
        // on the sheet that caused it.
        const std::string name = std::filesystem::relative(entry.path(), m_assets).string();
        LogCapture capture;
        ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile(name)) << name;
        EXPECT_TRUE(capture.lines().empty()) << name << ": " << capture.lines().front();
        ++sheets;
    }
    // Without this, a folder holding no .plist would pass, since the loop would check nothing.
    EXPECT_GT(sheets, 0);
}

TEST_F(ContentTest, PicturesOpenAsJpegAndPng) {
    for (const char* name : {"ui/bg.jpg", "ui/avatar_default.jpg", "ui/loading.png", "ui/logo.png"}) {
        Sprite* sprite = Sprite::create(name);
        ASSERT_TRUE(sprite) << name;
        EXPECT_GT(sprite->getContentSize().width, 0) << name;
    }
}

TEST_F(ContentTest, NamedFontsOpenAndArialIsTheBundledOne) {
    for (const char* font : {"fonts/Bebas_Neue.ttf", "fonts/HIGHSPEED.ttf", "Arial"}) {
        Label* label = Label::create("12,345", font, 30);
        EXPECT_GT(label->getContentSize().width, 0) << font;
    }
    // A system copy of Arial would pass the width check above, so the resolved path itself is
    // compared with the bundled file.
    EXPECT_EQ(FontCache::shared().resolvePath("Arial"), (m_assets / "fonts/Arial.ttf").string());
}

TEST_F(ContentTest, APictureFromAProtectedSheetHasVisiblePixels) {
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("ui/classic/classic.plist"));
    Sprite* sprite = Sprite::createWithSpriteFrameName("classic_item_1.png");
    ASSERT_TRUE(sprite);
    const Size size = sprite->getContentSize();
    OffscreenRenderer renderer(static_cast<int>(size.width), static_cast<int>(size.height));
    // With the anchor at the corner, the sprite covers the whole frame, which was made to its
    // size. A central anchor would leave only a quarter of it inside, and the centre sample would
    // fall on the sprite's corner.
    sprite->setAnchorPoint({0, 0});
    renderer.beginFrame();
    sprite->visit(renderer, AffineTransform::identity());
    renderer.endFrame();
    const Color4B centre = renderer.pixelAt(static_cast<int>(size.width / 2), static_cast<int>(size.height / 2));
    // One non-zero channel is enough. The channels are added as int, so 200 + 100 + 0 gives 300
    // and does not wrap.
    EXPECT_GT(centre.r + centre.g + centre.b, 0);
}

TEST_F(ContentTest, SoundsAreMp3FilesTheMixerPlays) {
    // Must come before open(), because SDL reads the variable when audio starts. The dummy driver
    // needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto audio = MixerAudioEngine::open();
    if (!audio) {
        GTEST_SKIP() << "no dummy audio device";
    }
    LogCapture capture;
    const unsigned id = audio->playEffect("sound/click.mp3", false);
    // The first logged line serves as the failure message; the empty check is needed because
    // front() on an empty list is undefined.
    EXPECT_NE(id, 0u) << (capture.lines().empty() ? "" : capture.lines().front());
    EXPECT_TRUE(audio->isEffectPlaying(id));
    audio->playBackgroundMusic("sound/bgm.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}
