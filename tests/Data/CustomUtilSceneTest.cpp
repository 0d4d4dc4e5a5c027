/*
 * These tests drive CustomUtil's scene change and game exit through the shared Director, advancing
 * it by hand in frames or seconds. What they check is the Director's state afterwards, so no
 * window or real time is involved in the assertions.
 */
#include <gtest/gtest.h>

#include "Data/CustomUtil.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace {

class CustomUtilScene : public ::testing::Test {
protected:
    // The Director is shared by the whole process, so a scene or an ended loop left by one test
    // would reach the next.
    CustomUtilScene() { engine::Director::shared().reset(); }
    ~CustomUtilScene() override { engine::Director::shared().reset(); }
    static engine::Director& director() { return engine::Director::shared(); }
};

TEST_F(CustomUtilScene, TheFirstSceneRunsAtOnceAndTheNextCrossFades) {
    engine::Scene* first = engine::Scene::create();
    CustomUtil::replaceScene(first);
    EXPECT_EQ(director().getRunningScene(), first);
    EXPECT_FALSE(director().isInTransition());

    engine::Scene* second = engine::Scene::create();
    CustomUtil::replaceScene(second);
    director().runFrames(1);
    EXPECT_TRUE(director().isInTransition());
    director().runFor(0.5f);
    EXPECT_TRUE(director().isInTransition()) << "the fade lasts 0.6 s";
    // Brings the total to at least 0.65 s, just past the fade.
    director().runFor(0.15f);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(director().getRunningScene(), second);
}

TEST_F(CustomUtilScene, GameExitEndsTheMainLoop) {
    CustomUtil::replaceScene(engine::Scene::create());
    EXPECT_FALSE(director().hasEnded());
    CustomUtil::gameExit();
    EXPECT_TRUE(director().hasEnded());
    const uint64_t frames = director().getTotalFrames();
    // After the end, asking for frames must not advance the count.
    director().runFrames(3);
    EXPECT_EQ(director().getTotalFrames(), frames);
}

}  // namespace
