// The desktop window: opens a window (1280x720 or another size, or full screen; F11 or Alt+Enter
// switches between the two) with vsync, turns keyboard and game-pad input into remote key codes, and shows the frames drawn into `renderer()`: on the GPU
// straight into the window at its pixel size, or, with no GPU renderer at hand, drawn offscreen
// by the CPU and shown as one picture. The message box overlay is drawn on top of the frame.
//
// Typical loop (the director draws design points into frame pixels, letterbox included):
//   auto window = Window::open({});
//   director.setFrameSize({float(window->drawableWidth()), float(window->drawableHeight())});
//   director.setRenderer(&window->renderer());
//   EngineContext& context = director.getContext();
//   while (window->pollEvents([&](int key) { context.keypadDispatcher().queueKey(key); },
//                             [&](TouchPhase phase, Vec2 point) { context.touchDispatcher().queueTouch(phase, point); }) &&
//          director.mainLoopStep(elapsedSeconds)) {
//       window->present();
//   }
// After a resize, `matchFrameToWindow` and a new frame size keep the picture sharp.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/input/InputTranslator.h"
#include "engine/math/Geometry.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

class OffscreenRenderer;
struct MessageBoxContent;

struct WindowOptions {
    std::string title = "Lanterna";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // False draws every frame on the CPU and uploads it whole: the path for machines without a
    // GPU, which an accelerated renderer falls back to anyway when none can be made.
    bool drawOnGpu = true;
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
    // As when the player drags the window's border: screen points.
    void resize(int width, int height);
    // Full screen at the desktop's own resolution, or back to the window it was; false, with a
    // log line, when the display refuses.
    bool setFullscreen(bool fullscreen);
    bool isFullscreen() const;

    using KeySink = std::function<void(int keyCode)>;
    // A pointer's touch in frame pixels (origin bottom-left, y up).
    using TouchSink = std::function<void(TouchPhase phase, const Vec2& framePoint)>;
    // The pointer moving with no button held, in frame pixels, or none when it left the window.
    using HoverSink = std::function<void(const std::optional<Vec2>& framePoint)>;

    // Handles every waiting event; remote keys go to `onKey` (except those that dismiss a
    // message box), pointer touches to `onTouch`, its hover to `onHover`. False once the window
    // was closed.
    bool pollEvents(const KeySink& onKey, const TouchSink& onTouch = {}, const HoverSink& onHover = {});
    // What frames are drawn into, at the window's pixel size.
    SdlRenderer& renderer() { return *m_frameRenderer; }
    bool drawsOnGpu() const { return m_offscreen == nullptr; }
    // After a resize: a frame drawn offscreen takes the window's new pixel size (the renderer
    // may change; the GPU renderer follows by itself).
    void matchFrameToWindow();
    // Shows the frame drawn into `renderer()` (and the message box, if one waits); waits for
    // vsync when asked to.
    void present();

private:
    struct WindowDestroyer {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    };

    Window(SDL_Window* window, SDL_Renderer* presenter, bool drawOnGpu);
    void showOffscreenFrame();
    // Hands the pointer's touch in frame pixels to `onTouch`; false when the event has none.
    bool queuePointer(const SDL_Event& event, const TouchSink& onTouch);
    // Hands the pointer's hover in frame pixels to `onHover`; false when the event has none.
    bool queueHover(const SDL_Event& event, const HoverSink& onHover);
    // A place across the window (0 to 1 each way from its top-left) in frame pixels, origin
    // bottom-left; none while the frame has no size.
    std::optional<Vec2> windowToFrame(const Vec2& acrossWindow) const;
    void windowSize(int& width, int& height) const;
    // F11, or Enter with Alt held: the window's own keys, never the game's.
    static bool isFullscreenToggle(const SDL_Event& event);
    void drawMessageBox(const MessageBoxContent& message, const SDL_Rect& area);
    SdlTexturePtr textTexture(const std::string& text, float fontSize, float boxWidth);

    // In the order they depend on each other: the window, the SDL renderer presenting into it
    // (owned here only when frames are drawn offscreen; else the GPU renderer owns it), the
    // frame renderer, and the texture the offscreen frame is shown through.
    std::unique_ptr<SDL_Window, WindowDestroyer> m_window;
    SdlRendererPtr m_ownedPresenter;
    SDL_Renderer* m_presenter = nullptr;
    std::unique_ptr<SdlRenderer> m_frameRenderer;
    OffscreenRenderer* m_offscreen = nullptr;  // m_frameRenderer when frames are drawn offscreen
    SdlTexturePtr m_frameTexture;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    std::unique_ptr<InputTranslator> m_input;
    // The size to come back to from full screen, in screen points.
    int m_windowedWidth = 0;
    int m_windowedHeight = 0;
};

}  // namespace engine
