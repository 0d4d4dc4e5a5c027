#include "engine/director/Director.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

#include "engine/base/Log.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/TimeTolerance.h"

namespace engine {
namespace {

// At 1/60 s per step this allows at most 15 steps in one call, leftover time included.
constexpr double kLongestRealTimeStep = 0.25;
constexpr double kEarlyStepSeconds = 0.002;

}  // namespace

Director& Director::shared() {
    // Never destroyed: nodes and the game may still use its context while the program exits.
    static Director* director = new Director();
    return *director;
}

Director::Director() = default;

Director::~Director() { exitAllScenes(); }

// --- scenes

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        ENGINE_ASSERT(false, "Director::runWithScene() - scene is null");
        return;
    }
    if (getRunningScene()) {
        ENGINE_ASSERT(false, "Director::runWithScene() - a scene is already running");
        replaceScene(scene);
        return;
    }
    m_runningScene = scene;
    enterScene(scene);
    scene->onEnterTransitionDidFinish();
}

void Director::enterScene(Scene* scene) {
    scene->attachContext(m_context);
    scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        ENGINE_ASSERT(false, "Director::replaceScene() - scene is null");
        return;
    }
    // A second request before the switch takes the place of the first, whose scene never enters.
    m_nextScene = scene;
    m_nextSceneFade = 0.0f;
}

void Director::replaceSceneWithFade(Scene* scene, float duration) {
    replaceScene(scene);
    // Must follow replaceScene(), which sets the fade to 0; a zero or negative duration gives a
    // plain replacement.
    m_nextSceneFade = std::max(0.0f, duration);
}

Scene* Director::getRunningScene() const { return m_fade.to ? m_fade.to.get() : m_runningScene.get(); }

void Director::exitScene(Scene* scene) {
    if (scene->isRunning()) {
        scene->onExitTransitionDidStart();
        scene->onExit();
    }
    scene->cleanup();
}

void Director::switchToNextScene() {
    if (!m_nextScene) {
        return;
    }
    if (m_fade.to) {
        finishFade();
    }
    const RefPtr<Scene> next = std::move(m_nextScene);
    const RefPtr<Scene> previous = std::move(m_runningScene);
    if (!previous || m_nextSceneFade <= 0.0f) {
        if (previous) {
            exitScene(previous.get());
        }
        m_runningScene = next;
        enterScene(next.get());
        next->onEnterTransitionDidFinish();
        return;
    }
    m_fade = Fade{previous, next, m_nextSceneFade, 0.0};
    previous->onExitTransitionDidStart();
    enterScene(next.get());
}

void Director::advanceFade(float dt) {
    if (!m_fade.to) {
        return;
    }
    m_fade.elapsed += dt;
    if (reachedTime(m_fade.elapsed, m_fade.duration)) {
        finishFade();
    }
}

void Director::finishFade() {
    // Moved out before the callbacks, so both scenes stay alive while isInTransition() already
    // returns false.
    Fade fade = std::move(m_fade);
    m_fade = Fade{};
    if (fade.from->isRunning()) {
        fade.from->onExit();
    }
    fade.from->cleanup();
    m_runningScene = fade.to;
    fade.to->onEnterTransitionDidFinish();
}

// --- sizes

void Director::setAnimationInterval(double seconds) {
    // Other values are ignored because runFor() and mainLoopStep() divide by the interval.
    if (seconds > 0.0) {
        m_animationInterval = seconds;
    }
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    m_context.setDesignSize({width, height});
}

// m_renderer is never null, so the frame code uses it unchecked; a renderer passed in must outlive
// its use here.
void Director::setRenderer(Renderer* renderer) { m_renderer = renderer ? renderer : &m_nullRenderer; }

// --- frames

void Director::drawScene(Renderer& renderer) {
    renderer.beginFrame();
    if (!m_fade.to) {
        if (m_runningScene) {
            m_runningScene->visit(renderer, m_context.designToFrame());
        }
        renderer.endFrame();
        return;
    }
    // A cross-fade: the new scene, drawn as one picture, covers the old one more and more.
    const double progress = std::clamp(m_fade.elapsed / m_fade.duration, 0.0, 1.0);
    const auto cover = static_cast<uint8_t>(std::lround(255.0 * progress));
    m_fade.from->visit(renderer, m_context.designToFrame());
    if (cover > 0) {
        renderer.beginGroup();
        m_fade.to->visit(renderer, m_context.designToFrame());
        renderer.endGroup(cover);
    }
    renderer.endFrame();
}

void Director::deliverInput() {
    Scene* const scene = getRunningScene();
    KeypadDispatcher& keypad = m_context.keypadDispatcher();
    HoverDispatcher& hover = m_context.hoverDispatcher();
    TouchDispatcher& touch = m_context.touchDispatcher();
    const AffineTransform frameToDesign = m_context.designToFrame().inverted();
    // The remote takes over from the mouse: nothing stays lit under a pointer that rests.
    if (!keypad.queuedKeys().empty()) {
        hover.endHover();
    }
    keypad.dispatchQueuedKeys(scene);
    hover.dispatchQueuedHover(scene, frameToDesign);
    const std::vector<TouchDispatcher::QueuedTouch>& touches = touch.queuedTouches();
    const std::optional<Vec2> letGoAt = touches.empty() || touches.back().phase != TouchPhase::Ended
                                            ? std::nullopt
                                            : std::optional<Vec2>(frameToDesign.apply(touches.back().framePoint));
    touch.dispatchQueuedTouches(scene, frameToDesign);
    if (letGoAt) {
        hover.refreshAfterClick(scene, *letGoAt);
    }
}

void Director::advance(float dt) {
    if (m_frameObserver) {
        m_frameObserver->frameStarting(*this, m_totalFrames);
    }
    deliverInput();
    m_context.scheduler().update(dt);
    advanceFade(dt);
    switchToNextScene();
    ++m_totalFrames;
    m_gameSeconds += dt;
    if (m_frameObserver) {
        m_frameObserver->frameEnded(*this, m_totalFrames - 1);
    }
}

void Director::drawFrame(float dt) {
    if (m_ended) {
        return;
    }
    advance(dt);
    drawScene(*m_renderer);
    AutoreleasePool::shared().drain();
}

void Director::runFrames(int frames) {
    const float dt = static_cast<float>(m_animationInterval);
    // Checked before each frame, since a callback may stop the animation or end the game midway.
    for (int i = 0; i < frames && m_animating && !m_ended; ++i) {
        drawFrame(dt);
    }
}

void Director::runFor(float seconds) {
    // Rounding makes up for float error: 0.7f is slightly below 0.7 and gives 41.9999 steps, which
    // must count as 42.
    runFrames(static_cast<int>(std::llround(seconds / m_animationInterval)));
}

bool Director::runUntil(const std::function<bool()>& condition, double wallClockLimitSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallClockLimitSeconds);
    const float dt = static_cast<float>(m_animationInterval);
    // Tested before the deadline, so a condition that already holds returns true without running a
    // frame.
    while (!condition()) {
        if (m_ended || std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        if (m_animating) {
            drawFrame(dt);
        }
        // Give the threads being waited for a chance on a busy machine.
        std::this_thread::yield();
    }
    return true;
}

bool Director::mainLoopStep(double elapsedSeconds) {
    if (!m_animating || m_ended) {
        // Time passed while stopped is not added up, so the game does not catch up after a pause.
        return !m_ended;
    }
    m_unplayedSeconds += std::clamp(elapsedSeconds, 0.0, kLongestRealTimeStep);
    // A draw that comes a little early still takes its step: a 60 Hz display whose frames
    // jitter then steps once per frame instead of alternating between none and two.
    const int steps = static_cast<int>(std::floor((m_unplayedSeconds + kEarlyStepSeconds) / m_animationInterval));
    // May go slightly below zero: a draw after 0.015 s counts as 0.017 s and takes one step,
    // leaving about -0.0017 s that the next draw makes up.
    m_unplayedSeconds -= steps * m_animationInterval;
    const auto dt = static_cast<float>(m_animationInterval);
    for (int step = 0; step < steps && !m_ended; ++step) {
        advance(dt);
        // Drained after each step rather than once per draw, so autoreleased objects live no
        // longer when several steps run together.
        AutoreleasePool::shared().drain();
    }
    if (!m_ended) {
        drawScene(*m_renderer);
        AutoreleasePool::shared().drain();
    }
    return !m_ended;
}

void Director::exitAllScenes() {
    // Scenes leave without finishing a fade: nothing new should start while tearing down.
    Fade fade = std::move(m_fade);
    m_fade = Fade{};
    m_nextScene.reset();
    for (const RefPtr<Scene>& scene : {fade.from, fade.to, std::move(m_runningScene)}) {
        if (scene) {
            exitScene(scene.get());
        }
    }
}

void Director::reset() {
    exitAllScenes();
    m_context.clear();
    NotificationCenter::shared().removeEverything();
    // Draining can release objects that autorelease others.
    while (AutoreleasePool::shared().size() > 0) {
        AutoreleasePool::shared().drain();
    }
    m_ended = false;
    m_animating = true;
    m_animationInterval = 1.0 / 60.0;
    m_renderer = &m_nullRenderer;
    m_frameObserver = nullptr;
    m_totalFrames = 0;
    m_gameSeconds = 0.0;
    m_unplayedSeconds = 0.0;
}

}  // namespace engine
