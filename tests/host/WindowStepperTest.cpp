// The window's loop on SDL's dummy video driver (so frames are drawn on the CPU, the window's
// fallback) with a replaced clock: at any display rate the game advances in fixed 1/60 s steps,
// and a resized window gets a frame of its new size.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "FrameSteppers.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace {

class NoApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

class WindowStepperTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine::Director::shared().reset();
        m_stepper = host::WindowStepper::open({}, m_application, [this] { return m_now; });
        if (!m_stepper) {
            GTEST_SKIP() << "no dummy video driver";
        }
    }
    void TearDown() override {
        m_stepper.reset();
        engine::Director::shared().reset();
    }

    NoApplication m_application;
    std::chrono::steady_clock::time_point m_now{};
    std::unique_ptr<host::WindowStepper> m_stepper;
};

}  // namespace

TEST_F(WindowStepperTest, FiftyHertzDisplayPlaysSixtyFixedStepsASecond) {
    engine::Scene* scene = engine::Scene::create();
    std::vector<float> steps;
    scene->schedule([&steps](float dt) { steps.push_back(dt); }, "count");
    engine::Director::shared().runWithScene(scene);
    std::vector<std::size_t> stepsPerDraw;
    for (int frame = 0; frame < 50; ++frame) {
        m_now += std::chrono::milliseconds(20);
        const std::size_t before = steps.size();
        ASSERT_TRUE(m_stepper->step());
        stepsPerDraw.push_back(steps.size() - before);
    }
    EXPECT_NEAR(static_cast<double>(steps.size()), 60.0, 1.0);
    for (const float dt : steps) {
        EXPECT_FLOAT_EQ(dt, 1.0f / 60.0f);
    }
    EXPECT_EQ(std::vector<std::size_t>(stepsPerDraw.begin(), stepsPerDraw.begin() + 5), (std::vector<std::size_t>{1, 1, 1, 1, 2}));
}

TEST_F(WindowStepperTest, ResizedWindowGetsAFrameOfItsNewSize) {
    engine::Director::shared().runWithScene(engine::Scene::create());
    m_stepper->step();
    EXPECT_EQ(engine::Director::shared().getFrameSize(), engine::Size(1280, 720));
    m_stepper->window().resize(800, 600);
    m_now += std::chrono::milliseconds(16);
    m_stepper->step();
    EXPECT_EQ(engine::Director::shared().getFrameSize(), engine::Size(800, 600));
    EXPECT_EQ(m_stepper->window().renderer().width(), 800);
    EXPECT_EQ(m_stepper->window().renderer().height(), 600);
    EXPECT_EQ(&engine::Director::shared().getRenderer(), &m_stepper->window().renderer());
}
