// The window's loop on SDL's dummy video driver (so frames are drawn on the CPU, the window's
// fallback) with a replaced clock: at any display rate the game advances in fixed 1/60 s steps,
// a resized window gets a frame of its new size, and the mouse reaches the game as hovers and
// touches.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "FrameSteppers.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

// The least an application has to provide for the stepper: it starts successfully and does nothing
// when it changes between background and foreground.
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
    // Declared last and so destroyed first, while the application and the clock value it refers to
    // still exist.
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
        // 20 ms are 1.2 steps of 1/60 s. What is owed grows 1.2, 1.4, 1.6, 1.8, 2.0 as the
        // fraction is carried over, so five draws play 1, 1, 1, 1 and 2 steps. Fifty draws make
        // one second, or 60 steps, with one allowed for rounding.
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
    // 16 ms are less than one 1/60 s step (about 16.7 ms), so the new size must not depend on a
    // whole step having passed.
    m_now += std::chrono::milliseconds(16);
    m_stepper->step();
    EXPECT_EQ(engine::Director::shared().getFrameSize(), engine::Size(800, 600));
    EXPECT_EQ(m_stepper->window().renderer().width(), 800);
    EXPECT_EQ(m_stepper->window().renderer().height(), 600);
    // Compares addresses: after the resize the director must still draw with the window's own
    // renderer, not with another of equal size.
    EXPECT_EQ(&engine::Director::shared().getRenderer(), &m_stepper->window().renderer());
}

TEST_F(WindowStepperTest, TheMouseReachesTheGameAsHoversWithoutAButtonAndTouchesWithOne) {
    struct Pointer : engine::Layer {
        std::vector<std::string> heard;
        bool onPointerHover(const engine::Vec2&) override { return true; }
        void onPointerEntered() override { heard.push_back("entered"); }
        void onPointerLeft() override { heard.push_back("left"); }
        bool onTouchBegan(const engine::Vec2&) override {
            heard.push_back("touch");
            return true;
        }
    };
    engine::Scene* scene = engine::Scene::create();
    auto* pointer = engine::createAutoreleased<Pointer>();
    pointer->setTouchEnabled(true);
    scene->addChild(pointer);
    engine::Director::shared().runWithScene(scene);
    m_stepper->step();
    const auto push = [](Uint32 type, Uint32 buttons) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.state = buttons;
            event.motion.x = 640;
            event.motion.y = 360;
        } else if (type == SDL_WINDOWEVENT) {
            event.window.event = SDL_WINDOWEVENT_LEAVE;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = 640;
            event.button.y = 360;
        }
        SDL_PushEvent(&event);
    };
    push(SDL_MOUSEMOTION, 0);
    m_now += std::chrono::milliseconds(17);
    m_stepper->step();
    push(SDL_MOUSEBUTTONDOWN, 0);
    push(SDL_MOUSEMOTION, SDL_BUTTON_LMASK);
    push(SDL_MOUSEBUTTONUP, 0);
    m_now += std::chrono::milliseconds(17);
    m_stepper->step();
    push(SDL_WINDOWEVENT, 0);
    m_now += std::chrono::milliseconds(17);
    m_stepper->step();
    EXPECT_EQ(pointer->heard, (std::vector<std::string>{"entered", "touch", "left"}));
}
