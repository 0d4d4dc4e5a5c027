// Keyboard keys and game-pad buttons turned into the remote control's Android key codes.
#pragma once

#include <SDL.h>

namespace engine {

// 0 when the key or button means nothing on the remote.
int androidKeyCodeForKey(SDL_Keycode key);
int androidKeyCodeForPadButton(SDL_GameControllerButton button);

}  // namespace engine
