// Runs the game: the running scene, scene replacement (plain or through a fade), the frame
// (deliver queued keys, pointer moves and touches, run the scheduler with its actions, visit the scene into the renderer,
// drain the autorelease pool), the design resolution, and both ways to step time: fixed 1/60 s
// steps for tests and the headless mode, and for a window the same fixed steps, as many as the
// real time between two draws holds. It owns the engine context (scheduler, actions, key, hover
// and touch dispatchers, design area) and hands it to every scene it runs.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/Ref.h"
#include "engine/director/FrameObserver.h"
#include "engine/math/Geometry.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/EngineContext.h"

namespace engine {

class Scene;

enum class ResolutionPolicy {
    // All of the design area is visible, scaled uniformly and letterboxed.
    ShowAll,
};

class Director {
public:
    static constexpr float kDefaultFadeSeconds = 0.6f;

    // The game's director. Tests that need no game build their own.
    static Director& shared();

    Director();
    // The scenes exit first, while the context their nodes use still exists.
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // The first scene; it enters at once.
    void runWithScene(Scene* scene);
    // The switch happens in the next frame, after its scheduler run, so a callback of the old
    // scene can replace it safely.
    void replaceScene(Scene* scene);
    // The same as a cross-fade: the new scene fades in over the old one. The new scene enters
    // when the fade starts and hears onEnterTransitionDidFinish when it ends.
    void replaceSceneWithFade(Scene* scene, float duration = kDefaultFadeSeconds);
    // The scene that is running, or the one coming in while a fade runs.
    Scene* getRunningScene() const;
    bool isInTransition() const { return m_fade.to.get() != nullptr; }

    // Ends the main loop: no frame runs after this one.
    void end() { m_ended = true; }
    bool hasEnded() const { return m_ended; }

    // A stopped director runs no frames (the application is in the background).
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return m_animationInterval; }

    // The window in pixels, and the design area the scenes lay out against (all of it visible,
    // from the origin: the letterbox lies outside it).
    void setFrameSize(const Size& pixels) { m_context.setFrameSize(pixels); }
    const Size& getFrameSize() const { return m_context.frameSize(); }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getWinSize() const { return m_context.designSize(); }
    Vec2 getVisibleOrigin() const { return {}; }

    // What the running scene and its nodes use: scheduler, actions, dispatchers, design area.
    EngineContext& getContext() { return m_context; }

    // Not owned; null restores the built-in null renderer.
    void setRenderer(Renderer* renderer);
    // Not owned; hears every step begin and end (recording and replaying a session). Null: none.
    void setFrameObserver(FrameObserver* observer) { m_frameObserver = observer; }
    Renderer& getRenderer() { return *m_renderer; }

    // One frame of `dt` seconds.
    void drawFrame(float dt);
    // Draws the current state into `renderer` without moving time (screenshots).
    void drawScene(Renderer& renderer);
    // Fixed steps of the animation interval (1/60 s unless changed); nothing runs while the
    // animation is stopped or after end().
    void runFrames(int frames);
    void runFor(float seconds);
    // Steps until `condition` holds, end() is called or the wall-clock limit passes; returns
    // whether the condition came true. Meant for waits on real threads (HTTP).
    bool runUntil(const std::function<bool()>& condition, double wallClockLimitSeconds);
    // For a window shell: the game advances in steps of the animation interval covering the real
    // time that passed (capped at 0.25 s, so a stall does not jump the game ahead; what is left
    // over waits for the next call), then the scene is drawn once. A 50 Hz display thus takes
    // one frame in five with two steps. Returns false once the loop should end.
    bool mainLoopStep(double elapsedSeconds);

    // Steps the game advanced (frames run).
    uint64_t getTotalFrames() const { return m_totalFrames; }
    // Sum of the dt of all frames run.
    double getGameSeconds() const { return m_gameSeconds; }

    // Back to a fresh start (for tests of the game, which shares this director, and the end of
    // the program): the scenes exit and are released; the context and notification observers are
    // cleared; the pool is drained; sizes, interval and renderer return to their defaults.
    void reset();

private:
    struct Fade {
        RefPtr<Scene> from;
        RefPtr<Scene> to;
        float duration = 0.0f;
        double elapsed = 0.0;
    };

    // Keys, then the pointer's newest place, then touches.
    void deliverInput();
    // One step of the game without drawing: input, scheduler, fade, scene switch.
    void advance(float dt);
    void advanceFade(float dt);
    void finishFade();
    void switchToNextScene();
    void enterScene(Scene* scene);
    void exitAllScenes();
    static void exitScene(Scene* scene);

    EngineContext m_context;
    NullRenderer m_nullRenderer;
    Renderer* m_renderer = &m_nullRenderer;
    FrameObserver* m_frameObserver = nullptr;

    RefPtr<Scene> m_runningScene;
    RefPtr<Scene> m_nextScene;
    float m_nextSceneFade = 0.0f;  // 0: plain replacement
    Fade m_fade;

    bool m_ended = false;
    bool m_animating = true;
    double m_animationInterval = 1.0 / 60.0;
    uint64_t m_totalFrames = 0;
    double m_gameSeconds = 0.0;
    // Real time the window loop has not turned into steps yet.
    double m_unplayedSeconds = 0.0;
};

}  // namespace engine
