// Turns SDL input events into remote key codes: keyboard, and game pads that may come and go at
// any time (pads are opened when they appear and closed when they vanish, so a pad that sleeps
// and reconnects keeps working).
#pragma once

#include <SDL.h>

#include <map>
#include <memory>

namespace engine {

class InputTranslator {
public:
    // Opens the pads already connected; needs SDL's game-controller subsystem.
    InputTranslator();

    // The remote key code of the event, or 0 when it is none (pad arrivals are handled here).
    int translate(const SDL_Event& event);
    std::size_t connectedPads() const { return m_pads.size(); }

private:
    struct PadCloser {
        void operator()(SDL_GameController* pad) const { SDL_GameControllerClose(pad); }
    };

    void openPad(int deviceIndex);

    std::map<SDL_JoystickID, std::unique_ptr<SDL_GameController, PadCloser>> m_pads;
};

}  // namespace engine
