#include "ReplayWindowStepper.h"

#include <cmath>
#include <thread>

#include "StopSignal.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/KeypadDispatcher.h"

namespace host {
namespace {

engine::Director& director() { return engine::Director::shared(); }

constexpr std::chrono::milliseconds kPausedPoll{16};

}  // namespace

std::unique_ptr<ReplayWindowStepper> ReplayWindowStepper::open(const engine::session::FrameSize& size) {
    engine::WindowOptions options;
    options.title = "Lanterna replay";
    options.width = static_cast<int>(std::lround(size.width));
    options.height = static_cast<int>(std::lround(size.height));
    auto window = engine::Window::open(options);
    if (!window) {
        return nullptr;
    }
    return std::unique_ptr<ReplayWindowStepper>(new ReplayWindowStepper(std::move(window)));
}

ReplayWindowStepper::ReplayWindowStepper(std::unique_ptr<engine::Window> window)
    : m_window(std::move(window)) {
    matchFrameToWindow();
    engine::log("replay: in a window; play/pause pauses, right steps a frame, back ends");
}

ReplayWindowStepper::~ReplayWindowStepper() { director().setRenderer(nullptr); }

void ReplayWindowStepper::matchFrameToWindow() {
    m_window->matchFrameToWindow();
    director().setFrameSize({static_cast<float>(m_window->drawableWidth()), static_cast<float>(m_window->drawableHeight())});
    director().setRenderer(&m_window->renderer());
}

void ReplayWindowStepper::resize(const engine::session::FrameSize& size) {
    m_window->resize(static_cast<int>(std::lround(size.width)), static_cast<int>(std::lround(size.height)));
    matchFrameToWindow();
}

bool ReplayWindowStepper::pollSteering() {
    bool ending = false;
    const bool open = m_window->pollEvents([&](int key) {
        if (key == engine::keys::kPlayPause) {
            m_paused = !m_paused;
            engine::log("replay: %s at frame %llu", m_paused ? "paused" : "resumed",
                        static_cast<unsigned long long>(director().getTotalFrames()));
        } else if (key == engine::keys::kRight && m_paused) {
            m_stepOnce = true;
        } else if (key == engine::keys::kBack) {
            ending = true;
        }
    });
    return open && !ending && !stopRequested();
}

bool ReplayWindowStepper::step() {
    while (m_paused && !m_stepOnce) {
        if (!pollSteering()) {
            director().end();
            return false;
        }
        director().drawScene(m_window->renderer());
        m_window->present();
        std::this_thread::sleep_for(kPausedPoll);
        m_pacer.restart();
    }
    m_stepOnce = false;
    if (!pollSteering()) {
        director().end();
        return false;
    }
    m_pacer.waitForNextFrame();
    director().drawFrame(static_cast<float>(director().getAnimationInterval()));
    m_window->present();
    return !director().hasEnded();
}

bool ReplayWindowStepper::saveShot(const std::string& path) { return saveFrame(m_window->renderer(), path); }

}  // namespace host
