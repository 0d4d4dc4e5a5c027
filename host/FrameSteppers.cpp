#include "FrameSteppers.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "StopSignal.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"

namespace host {
namespace {

engine::Director& director() { return engine::Director::shared(); }

// One frame through `run`, unless a stop signal came in: then the director ends instead.
template <class RunFrame>
bool stepUnlessStopped(RunFrame run) {
    if (stopRequested()) {
        engine::log("lanterna: stop requested");
        director().end();
        return false;
    }
    // The frame itself may end the director, so the result is read only after it has run.
    run();
    return !director().hasEnded();
}

// Running further behind than this, a paced run stops catching up and starts afresh.
constexpr std::chrono::milliseconds kLongestLag{250};

}  // namespace

bool hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

bool saveFrame(engine::SdlRenderer& renderer, const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A folder that cannot be made is not reported here; the result then rests on savePng. A bare
    // file name has an empty parent path and needs no folder.
    std::error_code ignored;
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ignored);
    }
    director().drawScene(renderer);
    if (!renderer.savePng(path)) {
        return false;
    }
    engine::log("shot %s", path.c_str());
    return true;
}

HeadlessStepper::HeadlessStepper(bool paced) : m_paced(paced) {}

void FramePacer::waitForNextFrame() {
    const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(director().getAnimationInterval()));
    m_nextFrame += interval;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_nextFrame > kLongestLag) {
        m_nextFrame = now;
    }
    std::this_thread::sleep_until(m_nextFrame);
}

bool HeadlessStepper::step() {
    if (m_paced) {
        m_pacer.waitForNextFrame();
    }
    return stepUnlessStopped([] { director().runFrames(1); });
}

bool HeadlessStepper::saveShot(const std::string& path) {
    // At the director's frame size, which a replayed window session may change.
    const engine::Size& frame = director().getFrameSize();
    const int width = static_cast<int>(frame.width), height = static_cast<int>(frame.height);
    if (!m_shotRenderer || m_shotRenderer->width() != width || m_shotRenderer->height() != height) {
        m_shotRenderer = std::make_unique<engine::OffscreenRenderer>(width, height);
    }
    if (!m_shotRenderer->isValid()) {
        engine::log("shot %s: no offscreen frame", path.c_str());
        return false;
    }
    return saveFrame(*m_shotRenderer, path);
}

std::unique_ptr<WindowStepper> WindowStepper::open(const engine::WindowOptions& options, engine::Application& application,
                                                   LoopClock clock) {
    auto window = engine::Window::open(options);
    if (!window) {
        return nullptr;
    }
    return std::unique_ptr<WindowStepper>(new WindowStepper(std::move(window), application, std::move(clock)));
}

// Members are set in the order the class declares them: m_clock has to come before m_opened and
// m_lastFrame, which already read it. An empty clock falls back to the steady clock. Matching the
// frame here gives the director its size and renderer before the first step.
WindowStepper::WindowStepper(std::unique_ptr<engine::Window> window, engine::Application& application, LoopClock clock)
    : m_window(std::move(window)), m_lifecycle(application), m_clock(clock ? std::move(clock) : LoopClock(std::chrono::steady_clock::now)),
      m_opened(m_clock()), m_lastFrame(m_opened) {
    matchFrameToWindow();
}

WindowStepper::~WindowStepper() {
    const double seconds = std::chrono::duration<double>(m_clock() - m_opened).count();
    if (seconds > 0.0) {
        engine::log("window: %llu frames shown in %.1f s, %.1f per second", static_cast<unsigned long long>(m_framesShown), seconds,
                    static_cast<double>(m_framesShown) / seconds);
    }
    // The director was given a pointer to a renderer reached through m_window. It is cleared here
    // because the window goes away with the members, right after this body.
    director().setRenderer(nullptr);
}

void WindowStepper::matchFrameToWindow() {
    const int width = m_window->drawableWidth(), height = m_window->drawableHeight();
    // The stored size starts as 0 by 0, so the first call with a real size goes through; later
    // calls return here until the size changes.
    if (width == m_frameWidth && height == m_frameHeight) {
        return;
    }
    m_window->matchFrameToWindow();
    m_frameWidth = width;
    m_frameHeight = height;
    director().setFrameSize({static_cast<float>(width), static_cast<float>(height)});
    director().setRenderer(&m_window->renderer());
}

bool WindowStepper::step() {
    engine::EngineContext& context = director().getContext();
    const bool open = m_window->pollEvents([&context](int key) { context.keypadDispatcher().queueKey(key); },
                                           [&context](engine::TouchPhase phase, const engine::Vec2& framePoint) {
                                               context.touchDispatcher().queueTouch(phase, framePoint);
                                           },
                                           [&context](const std::optional<engine::Vec2>& framePoint) {
                                               framePoint ? context.hoverDispatcher().queueHover(*framePoint)
                                                          : context.hoverDispatcher().queueLeave();
                                           });
    if (!open) {
        director().end();
        return false;
    }
    m_lifecycle.deliver();
    if (m_lifecycle.inBackground()) {
        // A minimised window does not wait for vsync; the loop idles instead of spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    matchFrameToWindow();
    const auto now = m_clock();
    if (m_framesShown == 0) {
        // Counted from the first frame: loading before it is no part of the frame rate.
        m_opened = now;
    }
    const double elapsed = std::chrono::duration<double>(now - m_lastFrame).count();
    m_lastFrame = now;
    // Vsync paces the loop; the director turns the time between draws into fixed steps.
    return stepUnlessStopped([&] {
        director().mainLoopStep(elapsed);
        m_window->present();
        ++m_framesShown;
    });
}

bool WindowStepper::saveShot(const std::string& path) { return saveFrame(m_window->renderer(), path); }

}  // namespace host
