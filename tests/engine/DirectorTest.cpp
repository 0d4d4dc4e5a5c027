// The director: scene changes (plain and faded), the frame, stepping helpers, the main loop's
// end, animation stop, and the design resolution.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "EngineTest.h"
#include "engine/base/Log.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Layer.h"

namespace engine::testing {
namespace {


// Steps the shared director by hand and checks what scenes, renderer and frame counter saw of it.
// Recording scenes append their lifecycle steps to one list owned by the fixture, so a single
// comparison pins the order across several scenes, destruction included. A scene replacement is
// requested first and carried out by a later frame, so the tests run frames between the request
// and its checks. The base fixture resets the director around every test, which keeps frame counts
// and scenes from leaking into the next one.
class RecordingScene : public Scene {
public:
    static RecordingScene* create(std::vector<std::string>* events, std::string name) {
        RecordingScene* scene = createAutoreleased<RecordingScene>();
        // The destructor writes through this pointer without a null check, so it has to be set
        // before the scene can be released.
        scene->m_events = events;
        scene->m_name = std::move(name);
        return scene;
    }
    ~RecordingScene() override { m_events->push_back(m_name + ".destroyed"); }
    void onEnter() override {
        Scene::onEnter();
        m_events->push_back(m_name + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        m_events->push_back(m_name + ".entered");
    }
    void onExit() override {
        // Noted before the base class leaves the scene, the reverse of the two enter hooks, so the
        // notes fall within the time the scene is entered.
        m_events->push_back(m_name + ".exit");
        Scene::onExit();
    }
    void draw(Renderer&, const AffineTransform&) override { ++draws; }

    int draws = 0;

private:
    std::vector<std::string>* m_events = nullptr;
    std::string m_name;
};

class DirectorTest : public EngineTest {
protected:
    // Outlives the scenes, which note their destruction here when TearDown resets the director.
    std::vector<std::string> events;
};

TEST_F(DirectorTest, ReplaceSceneSwitchesInTheNextFrame) {
    director().runWithScene(RecordingScene::create(&events, "first"));
    EXPECT_EQ(events, (std::vector<std::string>{"first.enter", "first.entered"}));

    events.clear();
    auto* second = RecordingScene::create(&events, "second");
    director().replaceScene(second);
    // The request alone changes nothing. The swap happens within the next frame, early enough for
    // the new scene to be drawn once in that same frame.
    EXPECT_NE(director().getRunningScene(), second);
    director().runFrames(1);
    EXPECT_EQ(director().getRunningScene(), second);
    // The old scene exits before the new one enters, but is destroyed only after the new one has
    // finished entering.
    EXPECT_EQ(events, (std::vector<std::string>{"first.exit", "second.enter", "second.entered", "first.destroyed"}));
    EXPECT_EQ(second->draws, 1);
}

TEST_F(DirectorTest, FadeShowsTheOldSceneThenTheNewOne) {
    auto* first = RecordingScene::create(&events, "first");
    director().runWithScene(first);
    director().runFrames(1);
    events.clear();

    auto* second = RecordingScene::create(&events, "second");
    // 0.6 s is 36 steps of 1/60 s, and the first fade frame stands at progress 0, so the fade
    // takes 37 frames.
    director().replaceSceneWithFade(second, 0.6f);
    director().runFrames(1);
    // The new scene enters as the fade starts and is the one new dialogs and keys go to.
    EXPECT_EQ(events, (std::vector<std::string>{"second.enter"}));
    EXPECT_EQ(director().getRunningScene(), second);
    EXPECT_TRUE(director().isInTransition());

    // Both scenes draw while the fade runs; the new one only once it covers anything.
    director().runFrames(35);
    // One frame before the fade and 36 frames of it make 37 draws; the new scene is skipped at
    // progress 0 and has 35.
    EXPECT_EQ(first->draws, 37);
    EXPECT_EQ(second->draws, 35);
    EXPECT_TRUE(director().isInTransition());
    // This frame completes the fade and destroys the old scene, so `first` must not be read after
    // it.
    director().runFrames(1);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(second->draws, 36);
    // The old scene's exit waits for the end of the fade, so for its whole length both scenes are
    // entered.
    EXPECT_EQ(events, (std::vector<std::string>{"second.enter", "first.exit", "second.entered", "first.destroyed"}));
}

// Notes the opacity every group is laid over the frame with.
class GroupRecorder : public NullRenderer {
public:
    void beginGroup() override { ++open; }
    void endGroup(uint8_t opacity) override {
        --open;
        opacities.push_back(opacity);
    }
    int open = 0;
    std::vector<int> opacities;
};

TEST_F(DirectorTest, FadeCrossesFromTheOldSceneToTheNewOne) {
    GroupRecorder renderer;
    director().setRenderer(&renderer);
    runScene();
    director().replaceSceneWithFade(Scene::create(), 0.6f);
    // The first of these frames is at progress 0 and the last has finished the fade, so neither
    // lays a group. The 35 between run from 1/36 to 35/36.
    director().runFrames(37);
    ASSERT_EQ(renderer.opacities.size(), 35u);
    EXPECT_EQ(renderer.open, 0);
    // 255 * 1/36 is 7.08, 255 * 9/36 is 63.75 and 255 * 35/36 is 247.9, which round to 7, 64 and
    // 248.
    EXPECT_EQ(renderer.opacities.front(), 7);
    EXPECT_EQ(renderer.opacities[8], 64);
    EXPECT_EQ(renderer.opacities.back(), 248);
    director().runFrames(1);
    EXPECT_EQ(renderer.opacities.size(), 35u);
}

TEST_F(DirectorTest, ReplacingDuringAFadeFinishesItFirst) {
    director().runWithScene(RecordingScene::create(&events, "a"));
    director().replaceSceneWithFade(RecordingScene::create(&events, "b"));
    director().runFrames(5);
    auto* c = RecordingScene::create(&events, "c");
    // The request does not cancel the fade. Within one frame the fade is completed, so a exits and
    // b finishes entering, and then c replaces b as in a plain change.
    director().replaceScene(c);
    director().runFrames(1);
    EXPECT_EQ(director().getRunningScene(), c);
    EXPECT_EQ(events, (std::vector<std::string>{"a.enter", "a.entered", "b.enter", "a.exit", "b.entered",
                                                "a.destroyed", "b.exit", "c.enter", "c.entered", "b.destroyed"}));
}

TEST_F(DirectorTest, EndStopsTheLoop) {
    Scene* scene = runScene();
    int ticks = 0;
    scene->schedule([&](float) {
        if (++ticks == 3) {
            director().end();
        }
    }, "tick");
    // The frame that calls end() still counts, so the total is 3, and the other seven frames asked
    // for here do not run.
    director().runFrames(10);
    EXPECT_TRUE(director().hasEnded());
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(director().getTotalFrames(), 3u);
    EXPECT_FALSE(director().mainLoopStep(1.0 / 60.0));
}

TEST_F(DirectorTest, StoppedAnimationRunsNoFrames) {
    runScene();
    director().stopAnimation();
    director().runFrames(10);
    // Stopped is not ended: the step runs no frame but still answers true, so an outer loop would
    // keep going.
    EXPECT_TRUE(director().mainLoopStep(1.0 / 60.0));
    EXPECT_EQ(director().getTotalFrames(), 0u);
    director().startAnimation();
    // 3 s at 60 steps a second are 180 frames; the ten asked for while stopped are not made up.
    director().runFor(3.0f);
    EXPECT_EQ(director().getTotalFrames(), 180u);
}

TEST_F(DirectorTest, RealTimeStepIsCapped) {
    runScene();
    director().mainLoopStep(0.02);
    EXPECT_EQ(director().getTotalFrames(), 1u);
    // 5 s count as 0.25 s: fifteen steps, plus the 1/300 s left over from the first call.
    director().mainLoopStep(5.0);
    EXPECT_EQ(director().getTotalFrames(), 16u);
    // Game time counts whole steps only: 0.25 s and 1/300 s are 15.2 steps, of which 15 run, and
    // the remaining 0.2 is not in the 16/60 s.
    EXPECT_NEAR(director().getGameSeconds(), 16.0 / 60.0, 1e-5);
}

TEST_F(DirectorTest, WindowLoopAdvancesInFixedStepsAtAnyDisplayRate) {
    struct Case {
        const char* display;
        std::vector<double> frameSeconds;  // repeated for one second of wall time
        std::vector<int> stepsPerDraw;     // at the start
    };
    // At 50 Hz a frame leaves 1/300 s over, and five of these make one more step, hence the 2 in
    // every fifth place. In the jitter row 0.0158 s is shorter than a step of about 0.0167 s and
    // must still run one.
    const Case cases[] = {
        {"60 Hz", {1.0 / 60}, {1, 1, 1, 1}},
        {"60 Hz with jitter", {0.0158, 0.0175}, {1, 1, 1, 1}},
        {"50 Hz", {0.02}, {1, 1, 1, 1, 2, 1, 1, 1, 1, 2}},
        {"120 Hz", {1.0 / 120}, {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        director().reset();
        NullRenderer renderer;
        director().setRenderer(&renderer);
        runScene();
        std::vector<int> steps;
        double wall = 0.0;
        // The margin keeps rounding from adding a frame, as sixty additions of 1/60 may end just
        // below 1.0. The jitter row overshoots to 1.0148 s after 61 frames, which is why the total
        // below may be off by one.
        for (std::size_t i = 0; wall < 1.0 - 1e-9; ++i) {
            const double seconds = c.frameSeconds[i % c.frameSeconds.size()];
            wall += seconds;
            const uint64_t before = director().getTotalFrames();
            director().mainLoopStep(seconds);
            steps.push_back(static_cast<int>(director().getTotalFrames() - before));
        }
        EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + static_cast<long>(c.stepsPerDraw.size())), c.stepsPerDraw) << c.display;
        // One second of wall time is sixty steps of the game, whatever the display's rate.
        EXPECT_NEAR(static_cast<double>(director().getTotalFrames()), 60.0, 1.0) << c.display;
        // Drawing goes by calls, not by steps: a 120 Hz call that runs no step still draws.
        EXPECT_EQ(renderer.frameCount(), steps.size()) << c.display;
        // The renderer is local to this pass and the shared director outlives it, so it is
        // detached before it is destroyed.
        director().setRenderer(nullptr);
    }
}

TEST_F(DirectorTest, RunUntilWaitsForRealThreads) {
    runScene();
    std::atomic<bool> done{false};
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        done.store(true, std::memory_order_release);
    });
    // Frames run on this thread while the worker sleeps. The 10 s are only a ceiling, so a flag
    // that never arrives fails the test instead of hanging it.
    EXPECT_TRUE(director().runUntil([&] { return done.load(std::memory_order_acquire); }, 10.0));
    worker.join();
    EXPECT_GT(director().getTotalFrames(), 0u);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(director().runUntil([] { return false; }, 0.05));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
}

TEST_F(DirectorTest, FrameDrainsThePoolAndDrawsIntoTheRenderer) {
    NullRenderer renderer;
    director().setRenderer(&renderer);
    runScene();
    // Nothing retains this node, so the pool alone holds it until a frame drains the pool.
    Node::create();
    EXPECT_GT(AutoreleasePool::shared().size(), 0u);
    director().runFrames(2);
    EXPECT_EQ(AutoreleasePool::shared().size(), 0u);
    EXPECT_EQ(renderer.frameCount(), 2u);
}

// The expected scale is the smaller of the two side ratios, since the larger would push the design
// out of the frame. The offset is half the space left over, in frame units.
struct FitCase {
    Size frame;
    Size design;
    float scale;
    Vec2 offset;
};

TEST_F(DirectorTest, ShowAllFitsTheDesignIntoTheFrame) {
    const FitCase cases[] = {
        {{1920, 1080}, {1136, 640}, 1080.0f / 640.0f, {(1920 - 1136 * 1080.0f / 640.0f) / 2, 0}},
        {{1280, 800}, {1024, 640}, 1.25f, {0, 0}},
        {{1024, 768}, {960, 640}, 1024.0f / 960.0f, {0, (768 - 640 * 1024.0f / 960.0f) / 2}},
        {{1280, 1024}, {1024, 819.2f}, 1.25f, {0, 0}},
    };
    for (const FitCase& c : cases) {
        director().setFrameSize(c.frame);
        director().setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::ShowAll);
        EXPECT_EQ(director().getWinSize(), c.design);
        const AffineTransform& t = director().getContext().designToFrame();
        EXPECT_NEAR(t.a, c.scale, 1e-4f);
        EXPECT_NEAR(t.d, c.scale, 1e-4f);
        EXPECT_NEAR(t.tx, c.offset.x, 1e-2f);
        EXPECT_NEAR(t.ty, c.offset.y, 1e-2f);
    }
    // Scenes and layers without a size of their own cover the design area once they run.
    Scene* scene = runScene();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    EXPECT_EQ(scene->getContentSize(), Size(1024, 819.2f));
    EXPECT_EQ(layer->getContentSize(), Size(1024, 819.2f));
}

TEST_F(DirectorTest, ResetLeavesAFreshDirector) {
    director().runWithScene(RecordingScene::create(&events, "s"));
    director().getRunningScene()->schedule([](float) {}, "tick");
    director().end();
    // Needs no frame to take effect: the running scene has exited and been destroyed by the time
    // the call returns.
    director().reset();
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_FALSE(director().hasEnded());
    EXPECT_EQ(events, (std::vector<std::string>{"s.enter", "s.entered", "s.exit", "s.destroyed"}));
    EXPECT_EQ(director().getTotalFrames(), 0u);
}

TEST_F(DirectorTest, ResetDuringAFadeDoesNotFinishIt) {
    director().runWithScene(RecordingScene::create(&events, "a"));
    director().replaceSceneWithFade(RecordingScene::create(&events, "b"));
    director().runFrames(3);
    director().reset();
    // The order in which the two scenes die is left open, so their notes are counted and taken out
    // before the rest is compared.
    const auto destroyed = std::erase_if(events, [](const std::string& e) { return e.ends_with(".destroyed"); });
    EXPECT_EQ(destroyed, 2u);
    EXPECT_EQ(events, (std::vector<std::string>{"a.enter", "a.entered", "b.enter", "a.exit", "b.exit"}));
}

TEST_F(DirectorTest, SecondRunWithSceneIsAReplacement) {
    LogCapture capture;
    runScene();
    Scene* second = Scene::create();
    // The broken precondition is logged and execution goes on, so the scene is still accepted and
    // becomes the running one in the next frame.
    director().runWithScene(second);
    EXPECT_TRUE(capture.contains("Assert failed: Director::runWithScene() - a scene is already running"));
    director().runFrames(1);
    EXPECT_EQ(director().getRunningScene(), second);
}

}  // namespace
}  // namespace engine::testing
