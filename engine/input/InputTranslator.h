// Turns SDL input events into remote key codes: keyboard, and game pads that may come and go at
// any time (pads are opened when they appear and closed when they vanish, so a pad that sleeps
// and reconnects keeps working). The left mouse button, or the first finger on a touch screen,
// becomes the pointer's touch; the mouse moving with no button held, or leaving the window, is
// the pointer's hover.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <optional>

#include "engine/scene/TouchDispatcher.h"

namespace engine {

struct PointerEvent {
    TouchPhase phase;
    // Across the window from its top-left corner, 0 to 1 each way.
    Vec2 position;
};

// The mouse moved with no button held (`position` as in PointerEvent), or left the window (none).
struct HoverEvent {
    std::optional<Vec2> position;
};

class InputTranslator {
public:
    // Opens the pads already connected; needs SDL's game-controller subsystem.
    InputTranslator();

    // The remote key code of the event, or 0 when it is none (pad arrivals are handled here).
    int translate(const SDL_Event& event);
    // The pointer's touch in the event, if it carries one; `windowWidth` and `windowHeight` in
    // the window's own (mouse) coordinates.
    std::optional<PointerEvent> translatePointer(const SDL_Event& event, int windowWidth, int windowHeight);
    // The pointer's hover in the event, if it carries one; sizes as for translatePointer.
    static std::optional<HoverEvent> translateHover(const SDL_Event& event, int windowWidth, int windowHeight);
    std::size_t connectedPads() const { return m_pads.size(); }

private:
    struct PadCloser {
        void operator()(SDL_GameController* pad) const { SDL_GameControllerClose(pad); }
    };

    void openPad(int deviceIndex);

    std::map<SDL_JoystickID, std::unique_ptr<SDL_GameController, PadCloser>> m_pads;
    // The finger whose touch is under way; later fingers are ignored until it lifts.
    std::optional<SDL_FingerID> m_finger;
};

}  // namespace engine
