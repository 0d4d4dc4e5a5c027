#include "engine/input/InputTranslator.h"

#include "engine/base/Log.h"
#include "engine/input/KeyMapping.h"
#include "engine/scene/KeypadDispatcher.h"

namespace engine {
InputTranslator::InputTranslator() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        openPad(i);
    }
}

void InputTranslator::openPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) {
        return;
    }
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        log("Input: cannot open game pad %d: %s", deviceIndex, SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // SDL may also announce a pad that the constructor has already opened. Opening it again only
    // raises SDL's open count, so this close undoes that and the first handle stays valid.
    if (m_pads.contains(id)) {
        SDL_GameControllerClose(pad);
        return;
    }
    log("Input: game pad connected: %s", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "unnamed");
    m_pads.emplace(id, pad);
}

int InputTranslator::translate(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN: {
            const int code = androidKeyCodeForKey(event.key.keysym.sym);
            // Held arrows repeat like a remote's; other keys act once per press.
            const bool isArrow = code == keys::kUp || code == keys::kDown || code == keys::kLeft || code == keys::kRight;
            // 0 stands for no key. A held key that is not an arrow gives its code once and then 0
            // for each repeat, while a held arrow gives its code every time.
            return event.key.repeat && !isArrow ? 0 : code;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            return androidKeyCodeForPadButton(static_cast<SDL_GameControllerButton>(event.cbutton.button));
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index; in the removal event below it is the instance id,
            // the key of m_pads.
            openPad(event.cdevice.which);
            return 0;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (m_pads.erase(event.cdevice.which) > 0) {
                log("Input: game pad disconnected");
            }
            return 0;
        default:
            return 0;
    }
}

std::optional<PointerEvent> InputTranslator::translatePointer(const SDL_Event& event, int windowWidth, int windowHeight) {
    const auto mouse = [&](TouchPhase phase, int x, int y) -> std::optional<PointerEvent> {
        // A window without area would mean dividing by zero.
        if (windowWidth <= 0 || windowHeight <= 0) {
            return std::nullopt;
        }
        // Window pixels become fractions: x 320 in a window 1280 wide gives 0.25. SDL's finger
        // coordinates are such fractions already.
        return PointerEvent{phase, {static_cast<float>(x) / static_cast<float>(windowWidth),
                                    static_cast<float>(y) / static_cast<float>(windowHeight)}};
    };
    switch (event.type) {
        // SDL also reports fingers as a mouse; those arrive below as fingers.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                return std::nullopt;
            }
            return mouse(event.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began : TouchPhase::Ended, event.button.x, event.button.y);
        case SDL_MOUSEMOTION:
            // Motion counts only while the left button is held, so hovering yields no event.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !(event.motion.state & SDL_BUTTON_LMASK)) {
                return std::nullopt;
            }
            return mouse(TouchPhase::Moved, event.motion.x, event.motion.y);
        case SDL_FINGERDOWN:
            // The first finger down is followed until it lifts; further fingers are ignored
            // meanwhile.
            if (m_finger) {
                return std::nullopt;
            }
            m_finger = event.tfinger.fingerId;
            return PointerEvent{TouchPhase::Began, {event.tfinger.x, event.tfinger.y}};
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // An empty m_finger is unequal to any id, so motion is also dropped while no finger is
            // followed.
            if (m_finger != event.tfinger.fingerId) {
                return std::nullopt;
            }
            if (event.type == SDL_FINGERUP) {
                // Lets the next finger down begin a new touch.
                m_finger.reset();
                return PointerEvent{TouchPhase::Ended, {event.tfinger.x, event.tfinger.y}};
            }
            return PointerEvent{TouchPhase::Moved, {event.tfinger.x, event.tfinger.y}};
        default:
            return std::nullopt;
    }
}

std::optional<HoverEvent> InputTranslator::translateHover(const SDL_Event& event, int windowWidth, int windowHeight) {
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_LEAVE) {
        return HoverEvent{};
    }
    // Fingers and held buttons are touches, not hovers.
    if (event.type != SDL_MOUSEMOTION || event.motion.which == SDL_TOUCH_MOUSEID || event.motion.state != 0 ||
        windowWidth <= 0 || windowHeight <= 0) {
        return std::nullopt;
    }
    return HoverEvent{Vec2{static_cast<float>(event.motion.x) / static_cast<float>(windowWidth),
                           static_cast<float>(event.motion.y) / static_cast<float>(windowHeight)}};
}

}  // namespace engine
