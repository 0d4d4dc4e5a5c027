// The three ways the host moves time, one frame per step: as fast as possible (headless
// --fast), at 60 frames per wall-clock second (headless), and in a window on vsync.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "AppLifecycle.h"
#include "engine/director/Application.h"
#include "engine/platform/Window.h"
#include "engine/render/OffscreenRenderer.h"

namespace host {

// Whether a window can be opened (an X11 or Wayland display is set).
bool hasDisplay();

// Draws the current frame into `renderer` and writes it as a PNG (making its folder); false,
// with a log line, when that fails.
bool saveFrame(engine::SdlRenderer& renderer, const std::string& path);

// Holds a loop to one frame every animation interval of wall-clock time; after a stall it
// starts afresh instead of racing to catch up.
class FramePacer {
public:
    void waitForNextFrame();
    // After a pause: the next frame is due an interval from now.
    void restart() { m_nextFrame = std::chrono::steady_clock::now(); }

private:
    std::chrono::steady_clock::time_point m_nextFrame = std::chrono::steady_clock::now();
};

class FrameStepper {
public:
    virtual ~FrameStepper() = default;
    // Runs one frame; false once the run is over (the game ended or the window closed).
    virtual bool step() = 0;
    // Writes the current frame as a PNG; false, with a log line, when that fails.
    virtual bool saveShot(const std::string& path) = 0;
};

class HeadlessStepper : public FrameStepper {
public:
    // `paced`: one frame every animation interval of wall-clock time. Screenshots have the
    // director's frame size.
    explicit HeadlessStepper(bool paced);
    bool step() override;
    bool saveShot(const std::string& path) override;

private:
    bool m_paced;
    FramePacer m_pacer;
    // Made on the first screenshot: headless frames draw nothing otherwise.
    std::unique_ptr<engine::OffscreenRenderer> m_shotRenderer;
};

class WindowStepper : public FrameStepper {
public:
    // The time the loop measures frames with; tests replace it.
    using LoopClock = std::function<std::chrono::steady_clock::time_point()>;

    // Null when no window can be opened. `application` hears when the window is minimised and
    // restored. Without a clock the steady clock is used.
    static std::unique_ptr<WindowStepper> open(const engine::WindowOptions& options, engine::Application& application,
                                               LoopClock clock = {});
    ~WindowStepper() override;

    bool step() override;
    bool saveShot(const std::string& path) override;
    engine::Window& window() { return *m_window; }

private:
    WindowStepper(std::unique_ptr<engine::Window> window, engine::Application& application, LoopClock clock);
    // A resized window gets a frame of its new pixel size before the next draw.
    void matchFrameToWindow();

    std::unique_ptr<engine::Window> m_window;
    AppLifecycle m_lifecycle;
    LoopClock m_clock;
    std::chrono::steady_clock::time_point m_opened;
    std::chrono::steady_clock::time_point m_lastFrame;
    uint64_t m_framesShown = 0;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
};

}  // namespace host
