// The desktop window: opens a window (1280x720 or full screen) with vsync, turns keyboard and
// game-pad input into remote key codes, and shows frames drawn by the offscreen renderer,
// scaled to fit with letterboxing. The message box overlay is drawn here, on top of the frame.
//
// Typical loop (the director draws design points into frame pixels, letterbox included):
//   auto window = Window::open({});
//   OffscreenRenderer frame(window->drawableWidth(), window->drawableHeight());
//   director.setFrameSize({float(frame.width()), float(frame.height())});
//   director.setRenderer(&frame);
//   while (window->pollEvents([&](int key) { director.getKeypadDispatcher().queueKey(key); }) &&
//          director.mainLoopStep(elapsedSeconds)) {
//       window->present(frame);
//   }
// present scales any frame to fit the window, on the window's own (usually GPU) renderer; after
// a resize a new frame of drawableWidth x drawableHeight keeps the picture sharp.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/input/InputTranslator.h"
#include "engine/math/Geometry.h"
#include "engine/render/SdlHandles.h"

namespace engine {

class OffscreenRenderer;
struct MessageBoxContent;

struct WindowOptions {
    std::string title = "Lanterna";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
};

// Where a picture of `content` size goes inside `area`: as large as fits whole, centred.
SDL_Rect fitShowAll(int contentWidth, int contentHeight, int areaWidth, int areaHeight);

class Window {
public:
    // Null, with a log line, when there is no display.
    static std::unique_ptr<Window> open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int drawableWidth() const;
    int drawableHeight() const;

    // Handles every waiting event; remote keys go to `onKey` (except those that dismiss a
    // message box). False once the window was closed.
    bool pollEvents(const std::function<void(int keyCode)>& onKey);
    // Shows the frame (and the message box, if one waits); waits for vsync when asked to.
    void present(const OffscreenRenderer& frame);

private:
    struct WindowDestroyer {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    };

    Window(SDL_Window* window, SDL_Renderer* renderer);
    // Queues the pointer's touch in frame pixels with the director; false when the event has none.
    bool queuePointer(const SDL_Event& event);
    void drawMessageBox(const MessageBoxContent& message, const SDL_Rect& area);
    SdlTexturePtr textTexture(const std::string& text, float fontSize, float boxWidth);

    // In the order they depend on each other: window, its renderer, the renderer's texture.
    std::unique_ptr<SDL_Window, WindowDestroyer> m_window;
    SdlRendererPtr m_renderer;
    SdlTexturePtr m_frameTexture;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    std::unique_ptr<InputTranslator> m_input;
};

}  // namespace engine
