// The application object: the design area for each window shape, what launching sets up, and
// what the background and the foreground stop and resume.
#include <gtest/gtest.h>

#include <memory>

#include "Scene/GameApplication.h"
#include "Scene/LoadingScene.h"
#include "SceneTestSupport.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

namespace {

class GameApplicationTest : public SceneTest {};

// A window of shape 1.775 or wider gets a fixed 1136 by 640. At 1.5 and 1.6 the height stays 640
// and the width follows: 1280 / 800 = 1.6, and 640 * 1.6 = 1024. At 4:3 and below the width stays
// 1024 and the height follows: 1024 / 1.25 = 819.2.
TEST_F(GameApplicationTest, DesignSizeFollowsTheWindowShape) {
    struct Case {
        engine::Size window;
        engine::Size design;
    };
    const Case cases[] = {
        {{1920, 1080}, {1136, 640}},    // 1.778: wide
        {{1280, 720}, {1136, 640}},     // the headless frame
        {{1775, 1000}, {1136, 640}},    // 1.775 exactly is still wide
        {{1280, 800}, {1024, 640}},     // 1.6: 640 high, as wide as the shape
        {{1500, 1000}, {960, 640}},     // 1.5 exactly
        {{1024, 768}, {1024, 768}},     // 4:3
        {{1280, 1024}, {1024, 819.2f}}, // 1.25: 1024 wide, as high as the shape
        {{1000, 1000}, {1024, 1024}},
    };
    for (const Case& c : cases) {
        const engine::Size design = GameApplication::designSizeFor(c.window);
        // The comparison allows for rounding, as 819.2 has no exact float value.
        EXPECT_FLOAT_EQ(design.width, c.design.width) << c.window.width << "x" << c.window.height;
        EXPECT_FLOAT_EQ(design.height, c.design.height) << c.window.width << "x" << c.window.height;
    }
}

TEST_F(GameApplicationTest, LaunchSetsTheDesignAreaAndRunsTheLoadingScene) {
    const engine::LogCapture log;
    // Starts from 30 frames a second, so that the 60 found later can only come from launching.
    director().setAnimationInterval(1.0 / 30.0);
    // The frame size must be known before launch, which derives the design area from it: 1280 by
    // 800 gives 1024 by 640.
    director().setFrameSize({1280, 800});
    GameApplication application;
    ASSERT_TRUE(application.applicationDidFinishLaunching());

    EXPECT_EQ(director().getWinSize(), engine::Size(1024, 640));
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 60.0);
    EXPECT_TRUE(log.contains("1280.00, 800.00"));
    EXPECT_TRUE(log.contains("jni:initAppLovin"));
    EXPECT_NE(findInScene<LoadingScene>(), nullptr);
    // The loading scene logs in at once.
    EXPECT_TRUE(director().runUntil([&] { return m_server.requestCount() > 0; }, 5.0));
    EXPECT_EQ(m_server.requests().front().path, "/player/create");
}

TEST_F(GameApplicationTest, BackgroundStopsFramesAndMusicUntilTheForeground) {
    // The silent engine has to be in place, with music running, before the application goes to the
    // background, or there would be nothing to pause.
    auto owned = std::make_unique<engine::SilentAudioEngine>();
    engine::SilentAudioEngine* audio = owned.get();
    engine::AudioEngine::setShared(std::move(owned));
    audio->playBackgroundMusic("sound/bgm.mp3", true);
    GameApplication application;
    ASSERT_TRUE(application.applicationDidFinishLaunching());

    application.applicationDidEnterBackground();
    const uint64_t frames = director().getTotalFrames();
    // Asking for ten frames while in the background must not move the counter.
    director().runFrames(10);
    EXPECT_EQ(director().getTotalFrames(), frames);
    EXPECT_TRUE(audio->isMusicPaused());

    application.applicationWillEnterForeground();
    director().runFrames(10);
    // Exactly ten more: the frames asked for in the background are dropped, not caught up.
    EXPECT_EQ(director().getTotalFrames(), frames + 10);
    EXPECT_FALSE(audio->isMusicPaused());
    // This gives up the engine, so audio must not be used after it.
    engine::AudioEngine::setShared(nullptr);
}

}  // namespace
