// The window's GPU renderer against the offscreen renderer, on a real X server (Xvfb) with
// Mesa's OpenGL: a gallery of every kind of draw and a spinning machine made of the real art
// come out the same to the eye (FrameDifference: mean absolute difference per colour channel at
// most 2 of 255, at most 0.5 % of the pixels off by 64 or more).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Data/BuildSettings.h"
#include "XvfbDisplay.h"
#include "engine/base/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/graphics/ClippingNode.h"
#include "engine/graphics/ColorLayer.h"
#include "engine/graphics/Label.h"
#include "engine/graphics/RenderGroup.h"
#include "engine/graphics/ScissorBox.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/graphics/TextureCache.h"
#include "engine/platform/Window.h"
#include "engine/render/FrameDifference.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/WindowRenderer.h"
#include "engine/scene/Scene.h"

using namespace engine;
using namespace testing_graphics;

namespace {

// Cuts its children to a rectangle of its own coordinates, as the reels' window does.
class ScissorNode : public Node {
public:
    static ScissorNode* create(const Rect& box) {
        ScissorNode* node = createAutoreleased<ScissorNode>();
        node->m_box = box;
        return node;
    }
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override {
        pushScissorBox(renderer, m_box, parentTransform.concat(getNodeToParentTransform()));
        Node::visit(renderer, parentTransform);
        popScissorBox(renderer);
    }

private:
    Rect m_box;
};

// Finds the picture by frame name, so SetUp must have loaded the classic sheet first. The result
// is used without a null check: the number must belong to a frame of that sheet. The tests here
// use 1 to 7.
Sprite* symbol(int number, float x, float y) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("classic_item_" + std::to_string(number) + ".png");
    sprite->setPosition(x, y);
    return sprite;
}

class WindowRendererTest : public ::testing::Test {
protected:
    // The display sets DISPLAY, so it must exist before the first window opens. A server that
    // fails to start is not reported here; SetUp asks isRunning() and skips the test.
    static void SetUpTestSuite() { s_display = new XvfbDisplay(1920, 1080); }
    static void TearDownTestSuite() {
        delete s_display;
        s_display = nullptr;
    }

    void SetUp() override {
        if (!s_display->isRunning()) {
            GTEST_SKIP() << "no X server for the GPU renderer: " << s_display->error();
        }
        const char* assets = std::getenv("LANTERNA_ASSET_DIR");
        if (!assets || !std::filesystem::exists(std::filesystem::path(assets) / "ui")) {
            GTEST_SKIP() << "no built asset folder";
        }
        unsetenv("SDL_VIDEODRIVER");
        m_previousPaths = FileUtils::shared().searchPaths();
        FileUtils::shared().setSearchPaths({std::string(assets) + "/"});
        SpriteFrameCache::shared().setArchiveKey(*parseArchiveKey(BuildSettings::textureKey()));
        TextureCache::shared().setCompressedTexturesPremultiplied(true);
        ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("ui/classic/classic.plist"));

        m_window = Window::open({.title = "test", .width = 1280, .height = 720, .fullscreen = false, .vsync = false});
        ASSERT_TRUE(m_window);
        ASSERT_TRUE(m_window->drawsOnGpu()) << "Mesa's OpenGL should give SDL an accelerated renderer";
        m_offscreen = std::make_unique<OffscreenRenderer>(m_window->drawableWidth(), m_window->drawableHeight());
        Director& director = m_director;
        director.setFrameSize({static_cast<float>(m_window->drawableWidth()), static_cast<float>(m_window->drawableHeight())});
        director.setDesignResolutionSize(960, 640, ResolutionPolicy::ShowAll);
        director.setRenderer(&m_window->renderer());
    }
    void TearDown() override {
        m_director.reset();
        SpriteFrameCache::shared().removeSpriteFrames();
        TextureCache::shared().removeAllTextures();
        AutoreleasePool::shared().drain();
        m_offscreen.reset();
        m_window.reset();
        if (!m_previousPaths.empty()) {
            FileUtils::shared().setSearchPaths(m_previousPaths);
        }
    }

    // The current frame drawn by both renderers; writes both pictures when asked to.
    FrameDifference drawBoth(const std::string& picturePrefix = "") {
        m_director.drawScene(m_window->renderer());
        const std::vector<Color4B> gpu = m_window->renderer().readFrame();
        m_director.drawScene(*m_offscreen);
        const std::vector<Color4B> cpu = m_offscreen->readFrame();
        if (const char* folder = std::getenv("LANTERNA_RENDER_PICTURES"); folder && !picturePrefix.empty()) {
            m_window->renderer().savePng(std::string(folder) + "/" + picturePrefix + "-gpu.png");
            m_offscreen->savePng(std::string(folder) + "/" + picturePrefix + "-cpu.png");
        }
        m_window->present();
        const FrameDifference difference = measureDifference(gpu, cpu);
        std::printf("%s: mean difference per channel %.3f %.3f %.3f of 255, %.4f%% of pixels clearly different\n",
                    ::testing::UnitTest::GetInstance()->current_test_info()->name(), difference.meanPerChannel[0],
                    difference.meanPerChannel[1], difference.meanPerChannel[2], 100.0 * difference.clearlyDifferentShare);
        return difference;
    }

    static inline XvfbDisplay* s_display = nullptr;
    std::vector<std::string> m_previousPaths;
    std::unique_ptr<Window> m_window;
    std::unique_ptr<OffscreenRenderer> m_offscreen;
    Director m_director;
};

}  // namespace

TEST_F(WindowRendererTest, GalleryOfEveryDrawLooksTheSame) {
    Scene* scene = Scene::create();
    Sprite* background = Sprite::create("ui/bg.jpg");
    ASSERT_TRUE(background);
    background->setPosition(480, 320);
    background->setScale(960 / background->getContentSize().width, 640 / background->getContentSize().height);
    scene->addChild(background);
    // Plain, shrunk, grown, turned, tinted, faded and glowing symbols.
    struct Look {
        float scale, rotation;
        Color3B tint;
        uint8_t opacity;
        BlendMode blend;
    };
    constexpr Color3B white{255, 255, 255};
    const Look looks[] = {{1, 0, white, 255, BlendMode::Normal},      {0.7f, 0, white, 255, BlendMode::Normal},
                          {1.4f, 0, white, 255, BlendMode::Normal},   {1, 30, white, 255, BlendMode::Normal},
                          {1, 0, {255, 120, 60}, 255, BlendMode::Normal}, {1, 0, white, 110, BlendMode::Normal},
                          {1, 45, white, 200, BlendMode::Additive}};
    for (int i = 0; i < 7; ++i) {
        Sprite* sprite = symbol(i + 1, 70.0f + 135.0f * static_cast<float>(i), 540);
        sprite->setScale(looks[i].scale);
        sprite->setRotation(looks[i].rotation);
        sprite->setColor(looks[i].tint);
        sprite->setOpacity(looks[i].opacity);
        sprite->setBlendFunc(looks[i].blend);
        scene->addChild(sprite);
    }
    // Skewed: a turned symbol inside a parent stretched sideways.
    Node* stretched = Node::create();
    stretched->setScale(1.6f, 1.0f);
    stretched->setPosition(90, 360);
    Sprite* skewed = symbol(3, 0, 0);
    skewed->setRotation(25);
    stretched->addChild(skewed);
    scene->addChild(stretched);
    ColorLayer* veil = ColorLayer::create({20, 10, 60, 150}, 300, 120);
    veil->setPosition(200, 300);
    scene->addChild(veil);
    Label* label = Label::create("Gallery 12,345,678", "fonts/Bebas_Neue.ttf", 44);
    label->enableShadow({3, -3}, 0.8f, 2);
    label->setColor({255, 220, 120});
    label->setPosition(350, 360);
    scene->addChild(label);
    // A symbol cut to the shape of another, a spotlight (inverted), and a stencil by threshold.
    for (int i = 0; i < 3; ++i) {
        ClippingNode* clip = ClippingNode::create(symbol(7 - i, 0, 0));
        clip->setPosition(600.0f + 120.0f * static_cast<float>(i), 380);
        clip->setInverted(i == 1);
        clip->setAlphaThreshold(i == 2 ? 0.5f : 1.0f);
        ColorLayer* fill = ColorLayer::create({250, 120, 0, 255}, 110, 110);
        fill->setPosition(-55, -55);
        clip->addChild(fill);
        scene->addChild(clip);
    }
    // Symbols seen through a window, and a group that fades as one picture.
    ScissorNode* window = ScissorNode::create(Rect(0, 0, 200, 90));
    window->setPosition(80, 120);
    window->addChild(symbol(4, 40, 20));
    window->addChild(symbol(5, 160, 70));
    scene->addChild(window);
    RenderGroup* group = RenderGroup::create();
    group->setOpacity(140);
    group->addChild(symbol(1, 500, 150));
    group->addChild(symbol(2, 560, 170));
    ColorLayer* panel = ColorLayer::create({200, 40, 40, 255}, 160, 60);
    panel->setPosition(620, 120);
    group->addChild(panel);
    scene->addChild(group);
    m_director.runWithScene(scene);
    m_director.runFrames(1);

    const FrameDifference difference = drawBoth("gallery");
    EXPECT_TRUE(difference.looksTheSame());
    // The GPU draws whole batches, not one call per quad.
    EXPECT_LT(static_cast<WindowRenderer&>(m_window->renderer()).batchCount(), m_director.getRenderer().drawCount());
}

TEST_F(WindowRendererTest, SpinningMachineLooksTheSameFrameByFrame) {
    Scene* scene = Scene::create();
    Sprite* background = Sprite::create("ui/bg.jpg");
    background->setPosition(480, 320);
    background->setScale(960 / background->getContentSize().width, 640 / background->getContentSize().height);
    scene->addChild(background);
    // Three reels rolling 40 points a frame behind the machine's window.
    ScissorNode* reels = ScissorNode::create(Rect(0, 0, 600, 360));
    reels->setPosition(180, 160);
    std::vector<Node*> bands;
    for (int reel = 0; reel < 3; ++reel) {
        Node* band = Node::create();
        band->setPosition(100.0f + 200.0f * static_cast<float>(reel), 0);
        for (int cell = 0; cell < 6; ++cell) {
            band->addChild(symbol((cell + 2 * reel) % 7 + 1, 0, 60.0f + 120.0f * static_cast<float>(cell)));
        }
        reels->addChild(band);
        bands.push_back(band);
    }
    scene->addChild(reels);
    Sprite* glow = symbol(7, 480, 580);
    glow->setBlendFunc(BlendMode::Additive);
    scene->addChild(glow);
    Label* win = Label::create("0", "fonts/Bebas_Neue.ttf", 40);
    win->setPosition(480, 100);
    scene->addChild(win);
    int frame = 0;
    scene->schedule(
        [&](float) {
            ++frame;
            for (std::size_t reel = 0; reel < bands.size(); ++reel) {
                const float y = std::fmod(-40.0f * static_cast<float>(frame) * (1.0f + 0.2f * static_cast<float>(reel)), 240.0f);
                bands[reel]->setPositionY(y);
            }
            glow->setRotation(6.0f * static_cast<float>(frame));
            win->setString(std::to_string(frame * 125));
        },
        "spin");
    m_director.runWithScene(scene);
    for (const int frames : {1, 4, 9, 17}) {
        m_director.runFrames(frames);
        const FrameDifference difference = drawBoth(frames == 9 ? "machine" : "");
        EXPECT_TRUE(difference.looksTheSame()) << "after " << frame << " frames";
    }
}

TEST_F(WindowRendererTest, CrossFadeLooksTheSameHalfway) {
    Scene* first = Scene::create();
    first->addChild(ColorLayer::create({200, 30, 30, 255}, 960, 640));
    first->addChild(symbol(2, 300, 320));
    m_director.runWithScene(first);
    Scene* second = Scene::create();
    second->addChild(ColorLayer::create({20, 40, 200, 255}, 960, 640));
    second->addChild(symbol(5, 600, 320));
    m_director.replaceSceneWithFade(second);
    m_director.runFrames(18);
    ASSERT_TRUE(m_director.isInTransition());
    const FrameDifference difference = drawBoth("crossfade");
    EXPECT_TRUE(difference.looksTheSame());
}

TEST_F(WindowRendererTest, GpuCopiesGoWithTheirTexturesAndDroppedSheets) {
    auto& renderer = static_cast<WindowRenderer&>(m_window->renderer());
    Scene* scene = Scene::create();
    Sprite* sprite = symbol(1, 100, 100);
    scene->addChild(sprite);
    m_director.runWithScene(scene);
    m_director.runFrames(1);
    const Texture* sheet = sprite->getTexture();
    const std::size_t sheetBytes = static_cast<std::size_t>(sheet->pixelsWide()) * sheet->pixelsHigh() * 4;
    EXPECT_EQ(renderer.uploadedTextureCount(), 1u);
    EXPECT_EQ(renderer.uploadedTextureBytes(), sheetBytes);

    // The scene goes, the sheet is dropped from the caches: its GPU copy goes with it.
    m_director.replaceScene(Scene::create());
    m_director.runFrames(1);
    SpriteFrameCache::shared().removeSpriteFrames();
    TextureCache::shared().removeUnusedTextures();
    EXPECT_EQ(renderer.uploadedTextureCount(), 0u);
    EXPECT_EQ(renderer.uploadedTextureBytes(), 0u);
}

TEST_F(WindowRendererTest, LabelsShareOnePageAndCountingOnesReuseTheirRoom) {
    auto& renderer = static_cast<WindowRenderer&>(m_window->renderer());
    Scene* scene = Scene::create();
    Sprite* background = Sprite::create("ui/bg.jpg");
    background->setPosition(480, 320);
    scene->addChild(background);
    std::vector<Label*> labels;
    for (int i = 0; i < 5; ++i) {
        Label* label = Label::create("Prize " + std::to_string(1000 * (i + 1)), "fonts/Bebas_Neue.ttf", 30);
        label->setPosition(150.0f + 160.0f * static_cast<float>(i), 500);
        scene->addChild(label);
        labels.push_back(label);
    }
    // A label after the sheet's draws: nothing has gone to the GPU yet, so it takes its room in
    // the page at once, and, overlapping nothing, it joins the other labels' batch.
    Label* late = Label::create("Late", "fonts/Bebas_Neue.ttf", 30);
    late->setPosition(480, 200);
    scene->addChild(symbol(2, 480, 320));
    scene->addChild(late);
    m_director.runWithScene(scene);
    m_director.runFrames(1);
    EXPECT_EQ(renderer.pagedTextureCount(), 6u);
    EXPECT_EQ(renderer.batchCount(), 3u);  // background, labels, symbol
    m_director.runFrames(1);
    EXPECT_EQ(renderer.pagedTextureCount(), 6u);
    EXPECT_EQ(renderer.uploadedTextureCount(), 8u);  // background, sheet, six labels
    EXPECT_GT(renderer.pageBytes(), 0u);

    // A counting label: the old picture's room takes the new one, in the same batch.
    int count = 0;
    scene->schedule([&](float) { labels[2]->setString("Prize " + std::to_string(3000 + ++count)); }, "count");
    m_director.runFrames(5);
    EXPECT_EQ(renderer.pagedTextureCount(), 6u);
    EXPECT_EQ(renderer.uploadedTextureCount(), 8u);
    EXPECT_EQ(renderer.batchCount(), 3u);
    EXPECT_TRUE(drawBoth("page").looksTheSame());

    // Hard edges want a copy of their own; the page keeps the rest.
    labels[0]->getTexture()->setFilter(TextureFilter::Nearest);
    m_director.runFrames(1);
    EXPECT_EQ(renderer.pagedTextureCount(), 5u);
    EXPECT_TRUE(drawBoth().looksTheSame());

    // Labels gone, their room and their bytes go with them.
    scene->unschedule("count");
    for (Label* label : labels) {
        label->removeFromParent();
    }
    late->removeFromParent();
    m_director.runFrames(1);
    EXPECT_EQ(renderer.pagedTextureCount(), 0u);
    EXPECT_EQ(renderer.uploadedTextureCount(), 2u);
    const Texture* sheet = symbol(1, 0, 0)->getTexture();
    const Texture* picture = background->getTexture();
    EXPECT_EQ(renderer.uploadedTextureBytes(),
              4u * static_cast<std::size_t>(sheet->pixelsWide() * sheet->pixelsHigh() + picture->pixelsWide() * picture->pixelsHigh()));
}

TEST_F(WindowRendererTest, DrawsOfOneTextureJoinAcrossOthersTheyDoNotOverlapAndAcrossClippedReels) {
    auto& renderer = static_cast<WindowRenderer&>(m_window->renderer());
    Scene* scene = Scene::create();
    Sprite* background = Sprite::create("ui/bg.jpg");
    background->setPosition(480, 320);
    scene->addChild(background);
    // Three clipped reels of symbols, a label between each two: sheet, page, sheet, page, sheet.
    for (int reel = 0; reel < 3; ++reel) {
        ScissorNode* window = ScissorNode::create(Rect(0, 0, 150, 216));
        window->setPosition(120.0f + 250.0f * static_cast<float>(reel), 200);
        for (int cell = 0; cell < 4; ++cell) {
            // The lowest and highest cells stick out of the window and are cut.
            window->addChild(symbol(1 + (reel + cell) % 6, 75, -20.0f + 80.0f * static_cast<float>(cell)));
        }
        scene->addChild(window);
        Label* caption = Label::create("Reel " + std::to_string(reel + 1), "fonts/Bebas_Neue.ttf", 30);
        caption->setPosition(195.0f + 250.0f * static_cast<float>(reel), 480);
        scene->addChild(caption);
    }
    m_director.runWithScene(scene);
    m_director.runFrames(2);
    EXPECT_EQ(renderer.batchCount(), 3u) << "background, every symbol, every label";
    EXPECT_TRUE(drawBoth("joined").looksTheSame());

    // A symbol over a label over a symbol: the top one may not go under the label.
    scene->addChild(symbol(2, 840, 560));
    Label* over = Label::create("Over", "fonts/Bebas_Neue.ttf", 40);
    over->setPosition(840, 560);
    scene->addChild(over);
    scene->addChild(symbol(3, 845, 565));
    m_director.runFrames(2);
    EXPECT_EQ(renderer.batchCount(), 4u) << "background, symbols, labels, the symbol on top";
    EXPECT_TRUE(drawBoth("kept_in_order").looksTheSame());
}

TEST_F(WindowRendererTest, AfterAResizeFramesComeAtTheWindowsNewSize) {
    Scene* scene = Scene::create();
    RenderGroup* panel = RenderGroup::create();
    panel->setOpacity(150);
    panel->addChild(ColorLayer::create({200, 30, 30, 255}, 600, 400));
    panel->addChild(symbol(3, 300, 200));
    scene->addChild(panel);
    m_director.runWithScene(scene);
    m_director.runFrames(1);
    drawBoth();

    m_window->resize(800, 600);
    ASSERT_EQ(m_window->drawableWidth(), 800);
    ASSERT_EQ(m_window->drawableHeight(), 600);
    m_director.setFrameSize({800, 600});
    m_offscreen = std::make_unique<OffscreenRenderer>(800, 600);
    const FrameDifference difference = drawBoth("resized");
    EXPECT_EQ(m_window->renderer().width(), 800);
    EXPECT_EQ(m_window->renderer().height(), 600);
    EXPECT_TRUE(difference.looksTheSame());
}

TEST_F(WindowRendererTest, PreparedTexturesGoUpInBandsOverTheNextFramesAndADrawCompletesThem) {
    auto& renderer = static_cast<WindowRenderer&>(m_window->renderer());
    Texture* sheet = TextureCache::shared().textureForName("ui/classic/classic.pvr.ccz");
    Texture* icon = TextureCache::shared().addImage("ui/avatar_default.jpg");
    Texture* background = TextureCache::shared().addImage("ui/bg.jpg");
    ASSERT_TRUE(sheet && icon && background);
    const std::size_t sheetBytes = static_cast<std::size_t>(sheet->pixelsWide()) * sheet->pixelsHigh() * 4;
    ASSERT_GT(sheetBytes, 2 * WindowRenderer::kUploadBytesPerFrame) << "the sheet must need several frames";
    m_director.runWithScene(Scene::create());

    renderer.prepareTexture(*sheet);
    renderer.prepareTexture(*icon);
    renderer.prepareTexture(*sheet);
    EXPECT_EQ(renderer.queuedTextureCount(), 2u) << "a texture is queued once";
    EXPECT_EQ(renderer.uploadedTextureCount(), 0u) << "nothing goes up inside the call";

    // A frame makes the sheet's copy, the next ones fill it with whole rows, and the icon goes
    // with what is left of the last one.
    const std::size_t rowBytes = static_cast<std::size_t>(sheet->pixelsWide()) * 4;
    const std::size_t rowsPerFrame = WindowRenderer::kUploadBytesPerFrame / rowBytes;
    ASSERT_NE(sheet->pixelsHigh() % rowsPerFrame, 0u) << "the last band leaves room for the icon";
    const int expectedFrames = 1 + static_cast<int>((sheet->pixelsHigh() + rowsPerFrame - 1) / rowsPerFrame);
    int frames = 0;
    while (renderer.queuedTextureCount() > 0 && frames < 100) {
        m_director.runFrames(1);
        ++frames;
        if (frames < expectedFrames) {
            EXPECT_EQ(renderer.queuedTextureCount(), 2u) << "frame " << frames;
            EXPECT_EQ(renderer.uploadedTextureCount(), 1u) << "frame " << frames;
        }
    }
    EXPECT_EQ(frames, expectedFrames);
    EXPECT_EQ(renderer.uploadedTextureCount(), 2u);
    EXPECT_EQ(renderer.pagedTextureCount(), 1u) << "the icon went straight into the shared page";

    // The background is drawn when only its copy is made: its pixels go up before the draw.
    renderer.prepareTexture(*background);
    m_director.runFrames(1);
    ASSERT_EQ(renderer.queuedTextureCount(), 1u);
    Scene* scene = Scene::create();
    Sprite* picture = Sprite::createWithTexture(background);
    picture->setPosition(480, 320);
    scene->addChild(picture);
    scene->addChild(symbol(2, 300, 300));
    m_director.replaceScene(scene);
    m_director.runFrames(1);
    EXPECT_EQ(renderer.queuedTextureCount(), 0u);
    EXPECT_TRUE(drawBoth("prepared-in-bands").looksTheSame());
}

TEST_F(WindowRendererTest, ATextureThatGoesWhileQueuedLeavesTheQueue) {
    auto& renderer = static_cast<WindowRenderer&>(m_window->renderer());
    m_director.runWithScene(Scene::create());
    {
        RefPtr<Texture> background(TextureCache::shared().addImage("ui/bg.jpg"));
        ASSERT_TRUE(background);
        renderer.prepareTexture(*background);
        m_director.runFrames(1);
        ASSERT_EQ(renderer.queuedTextureCount(), 1u) << "its copy is made, its pixels are not up";
        TextureCache::shared().removeTexture("ui/bg.jpg");
        RefPtr<Texture> icon(TextureCache::shared().addImage("ui/avatar_default.jpg"));
        renderer.prepareTexture(*icon);
        EXPECT_EQ(renderer.queuedTextureCount(), 2u);
    }
    AutoreleasePool::shared().drain();
    TextureCache::shared().removeAllTextures();
    EXPECT_EQ(renderer.queuedTextureCount(), 0u);
    EXPECT_EQ(renderer.uploadedTextureCount(), 0u);
    m_director.runFrames(2);
    EXPECT_EQ(renderer.uploadedTextureCount(), 0u);
}

TEST_F(WindowRendererTest, APreparedGroupPictureIsTheOneTheFirstGroupDrawsIntoAndLeavesNoTrace) {
    auto& renderer = static_cast<WindowRenderer&>(m_window->renderer());
    const std::size_t frameBytes = static_cast<std::size_t>(renderer.width()) * renderer.height() * 4;
    EXPECT_EQ(renderer.layerBytes(), 0u);
    renderer.prepareGroup();
    EXPECT_EQ(renderer.layerBytes(), frameBytes);
    renderer.prepareGroup();
    EXPECT_EQ(renderer.layerBytes(), frameBytes) << "prepared once";
    EXPECT_EQ(renderer.batchCount(), 0u) << "no frame's figures";

    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create({10, 90, 30, 255}, 960, 640));
    RenderGroup* panel = RenderGroup::create();
    panel->setOpacity(120);
    panel->addChild(ColorLayer::create({200, 30, 30, 255}, 400, 300));
    panel->addChild(symbol(4, 200, 150));
    scene->addChild(panel);
    m_director.runWithScene(scene);
    m_director.runFrames(1);
    const FrameDifference difference = drawBoth("prepared-group");
    EXPECT_TRUE(difference.looksTheSame());
    EXPECT_EQ(renderer.readFrame().front(), m_offscreen->readFrame().front()) << "the corner it was tried on";
    EXPECT_EQ(renderer.layerBytes(), frameBytes) << "the group drew into the prepared picture";
}
