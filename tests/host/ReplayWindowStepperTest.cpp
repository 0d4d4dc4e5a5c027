// Steering a replay in a window with the remote's keys, on SDL's dummy video driver with key
// events pushed onto SDL's queue: play/pause pauses, right steps one frame while paused (and
// nothing while playing), play/pause again plays on, back ends the replay.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "ReplayWindowStepper.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace {

void pushKey(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

class ReplayWindowStepperTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine::Director::shared().reset();
        m_stepper = host::ReplayWindowStepper::open({640.0f, 360.0f});
        if (!m_stepper) {
            GTEST_SKIP() << "no dummy video driver";
        }
        engine::Scene* scene = engine::Scene::create();
        scene->schedule([this](float) { ++m_frames; }, "count");
        engine::Director::shared().runWithScene(scene);
    }
    void TearDown() override {
        m_stepper.reset();
        engine::Director::shared().reset();
    }

    int m_frames = 0;
    std::unique_ptr<host::ReplayWindowStepper> m_stepper;
};

TEST_F(ReplayWindowStepperTest, PlayPauseRightAndBackSteerTheReplay) {
    const engine::Size& frame = engine::Director::shared().getFrameSize();
    EXPECT_EQ(frame.width, 640.0f);
    EXPECT_EQ(frame.height, 360.0f);
    engine::LogCapture log;

    ASSERT_TRUE(m_stepper->step());
    EXPECT_EQ(m_frames, 1);
    // Paused: each right key is one frame, and a step waits for one.
    pushKey(SDLK_SPACE);
    pushKey(SDLK_RIGHT);
    ASSERT_TRUE(m_stepper->step());
    EXPECT_EQ(m_frames, 2);
    EXPECT_TRUE(log.contains("replay: paused at frame 1"));
    pushKey(SDLK_RIGHT);
    ASSERT_TRUE(m_stepper->step());
    EXPECT_EQ(m_frames, 3);
    // Playing again: right no longer counts, a step is a frame.
    pushKey(SDLK_p);
    ASSERT_TRUE(m_stepper->step());
    EXPECT_TRUE(log.contains("replay: resumed at frame 3"));
    pushKey(SDLK_RIGHT);
    ASSERT_TRUE(m_stepper->step());
    EXPECT_EQ(m_frames, 5);
    // Back ends it, without another frame, also while paused.
    pushKey(SDLK_SPACE);
    pushKey(SDLK_ESCAPE);
    EXPECT_FALSE(m_stepper->step());
    EXPECT_EQ(m_frames, 5);
    EXPECT_TRUE(engine::Director::shared().hasEnded());
}

TEST_F(ReplayWindowStepperTest, RecordedResizeGivesTheFrameItsSize) {
    m_stepper->resize({800.0f, 450.0f});
    const engine::Size& frame = engine::Director::shared().getFrameSize();
    EXPECT_EQ(frame.width, 800.0f);
    EXPECT_EQ(frame.height, 450.0f);
}

}  // namespace
