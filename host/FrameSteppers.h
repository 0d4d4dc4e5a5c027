// The three ways the host moves time, one frame per step: as fast as possible (headless
// --fast), at 60 frames per wall-clock second (headless), and in a window on vsync.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "AppLifecycle.h"
#include "engine/director/Application.h"
#include "engine/platform/Window.h"
#include "engine/render/OffscreenRenderer.h"

namespace host {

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
    // `paced`: one frame every animation interval of wall-clock time.
    HeadlessStepper(bool paced, int frameWidth, int frameHeight);
    bool step() override;
    bool saveShot(const std::string& path) override;

private:
    bool m_paced;
    int m_frameWidth;
    int m_frameHeight;
    std::chrono::steady_clock::time_point m_nextFrame;
    // Made on the first screenshot: headless frames draw nothing otherwise.
    std::unique_ptr<engine::OffscreenRenderer> m_shotRenderer;
};

class WindowStepper : public FrameStepper {
public:
    // Null when no window can be opened. `application` hears when the window is minimised and
    // restored.
    static std::unique_ptr<WindowStepper> open(bool fullscreen, engine::Application& application);
    ~WindowStepper() override;

    bool step() override;
    bool saveShot(const std::string& path) override;

private:
    WindowStepper(std::unique_ptr<engine::Window> window, std::unique_ptr<engine::OffscreenRenderer> frame,
                  engine::Application& application);

    std::unique_ptr<engine::Window> m_window;
    std::unique_ptr<engine::OffscreenRenderer> m_frame;
    AppLifecycle m_lifecycle;
    std::chrono::steady_clock::time_point m_lastFrame;
};

}  // namespace host
