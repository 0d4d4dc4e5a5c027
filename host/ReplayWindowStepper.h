// A replay in a window, for the one who investigates: one recorded frame per step at 60 frames
// a second, drawn in a window of the recorded size. The remote's keys steer the replay instead
// of the game: play/pause (space, P) pauses and resumes, right steps one frame while paused,
// back (Escape) ends the replay.
#pragma once

#include <memory>
#include <string>

#include "FrameSteppers.h"
#include "engine/platform/Window.h"
#include "engine/session/Recording.h"

namespace host {

class ReplayWindowStepper : public FrameStepper {
public:
    // Null when no window can be opened.
    static std::unique_ptr<ReplayWindowStepper> open(const engine::session::FrameSize& size);
    ~ReplayWindowStepper() override;

    // Runs one frame, waiting while paused; false once the window closed or the replay ended.
    bool step() override;
    bool saveShot(const std::string& path) override;
    // A recorded resize: the window takes the size, the frame follows it.
    void resize(const engine::session::FrameSize& size);

private:
    explicit ReplayWindowStepper(std::unique_ptr<engine::Window> window);
    void matchFrameToWindow();
    // Handles the window's keys; false when the replay should end.
    bool pollSteering();

    std::unique_ptr<engine::Window> m_window;
    FramePacer m_pacer;
    bool m_paused = false;
    bool m_stepOnce = false;
};

}  // namespace host
