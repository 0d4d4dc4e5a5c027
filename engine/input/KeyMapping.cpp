#include "engine/input/KeyMapping.h"

#include "engine/scene/KeypadDispatcher.h"

namespace engine {

int androidKeyCodeForKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP: return keys::kUp;
        case SDLK_DOWN: return keys::kDown;
        case SDLK_LEFT: return keys::kLeft;
        case SDLK_RIGHT: return keys::kRight;
        // Several keys may share one code: Return and the keypad's Enter both act as the centre
        // key.
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return keys::kCenter;
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE: return keys::kBack;
        case SDLK_SPACE:
        case SDLK_p: return keys::kPlayPause;
        default: return 0;
    }
}

int androidKeyCodeForPadButton(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return keys::kUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return keys::kDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return keys::kLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return keys::kRight;
        case SDL_CONTROLLER_BUTTON_A: return keys::kCenter;
        case SDL_CONTROLLER_BUTTON_B: return keys::kBack;
        case SDL_CONTROLLER_BUTTON_START: return keys::kPlayPause;
        default: return 0;
    }
}

}  // namespace engine
