#include "engine/platform/Window.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/graphics/FontCache.h"
#include "engine/graphics/TextPainter.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/WindowRenderer.h"
#include "engine/scene/KeypadDispatcher.h"
#include "engine/ui/MessageBox.h"

namespace engine {
namespace {

// One mask for start and shutdown, since SDL counts the uses of each subsystem.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;
constexpr const char* kOverlayFont = "Arial";

}  // namespace

SDL_Rect fitShowAll(int contentWidth, int contentHeight, int areaWidth, int areaHeight) {
    if (contentWidth <= 0 || contentHeight <= 0) {
        return {0, 0, areaWidth, areaHeight};
    }
    // The tighter axis decides the scale. A 1280x720 picture in 1920x1200 gets min(1.5, 1.67) =
    // 1.5, so it is 1920x1080 at (0, 60), with bars above and below.
    const double scale = std::min(static_cast<double>(areaWidth) / contentWidth, static_cast<double>(areaHeight) / contentHeight);
    // Adding 0.5 before the cast rounds to the nearest pixel instead of down.
    const int width = static_cast<int>(contentWidth * scale + 0.5);
    const int height = static_cast<int>(contentHeight * scale + 0.5);
    return {(areaWidth - width) / 2, (areaHeight - height) / 2, width, height};
}

std::unique_ptr<Window> Window::open(const WindowOptions& options) {
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        log("Window: no display: %s", SDL_GetError());
        return nullptr;
    }
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                          options.height, flags);
    if (!window) {
        log("Window: cannot open a window: %s", SDL_GetError());
        SDL_QuitSubSystem(kSubsystems);
        return nullptr;
    }
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    SDL_Renderer* presenter = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsync);
    bool drawOnGpu = options.drawOnGpu && presenter;
    if (presenter) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(presenter, &info);
        log("Window: %s with SDL's \"%s\" renderer", drawOnGpu ? "drawing on the GPU" : "drawing on the CPU, shown", info.name);
    } else {
        log("Window: no accelerated renderer (%s), drawing in software", SDL_GetError());
        presenter = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        drawOnGpu = false;
    }
    if (!presenter) {
        log("Window: cannot draw into the window: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(kSubsystems);
        return nullptr;
    }
    std::unique_ptr<Window> opened(new Window(window, presenter, drawOnGpu));
    if (!opened->renderer().isValid()) {
        return nullptr;
    }
    opened->m_windowedWidth = options.width;
    opened->m_windowedHeight = options.height;
    log("Window: %d x %d pixels%s", opened->drawableWidth(), opened->drawableHeight(),
        opened->isFullscreen() ? ", full screen" : "");
    return opened;
}

Window::Window(SDL_Window* window, SDL_Renderer* presenter, bool drawOnGpu)
    : m_window(window), m_presenter(presenter), m_input(std::make_unique<InputTranslator>()) {
    if (drawOnGpu) {
        // The GPU renderer takes ownership of the presenter; `m_presenter` stays a plain pointer
        // to it on both paths.
        m_frameRenderer = std::make_unique<WindowRenderer>(SdlRendererPtr(presenter));
    } else {
        m_ownedPresenter.reset(presenter);
        // No frame renderer exists yet, so this call creates the first one.
        matchFrameToWindow();
    }
    MessageBox::shared().setOverlayEnabled(true);
}

Window::~Window() {
    MessageBox::shared().setOverlayEnabled(false);
    // Released by hand because members would otherwise be destroyed after the body, when SDL's
    // subsystems are already down. Pads close first, then the texture goes before its renderer and
    // the renderer before its window.
    m_input.reset();
    m_frameTexture.reset();
    m_frameRenderer.reset();
    m_ownedPresenter.reset();
    m_window.reset();
    SDL_QuitSubSystem(kSubsystems);
}

int Window::drawableWidth() const {
    int width = 0;
    // Counts pixels, not window points: on a display with a scale of 2, a window 1280 points wide
    // gives 2560.
    SDL_GetRendererOutputSize(m_presenter, &width, nullptr);
    return width;
}

int Window::drawableHeight() const {
    int height = 0;
    SDL_GetRendererOutputSize(m_presenter, nullptr, &height);
    return height;
}

void Window::resize(int width, int height) { SDL_SetWindowSize(m_window.get(), width, height); }

bool Window::setFullscreen(bool fullscreen) {
    if (fullscreen && !isFullscreen()) {
        SDL_GetWindowSize(m_window.get(), &m_windowedWidth, &m_windowedHeight);
    }
    // The desktop's mode needs no mode switch, so it also works on an X server without a
    // window manager, where SDL sizes and places the window itself.
    if (SDL_SetWindowFullscreen(m_window.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log("Window: cannot %s full screen: %s", fullscreen ? "go" : "leave", SDL_GetError());
        return false;
    }
    if (!fullscreen) {
        // Without a window manager nobody gives the window its old size back.
        SDL_SetWindowSize(m_window.get(), m_windowedWidth, m_windowedHeight);
        SDL_SetWindowPosition(m_window.get(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    log("Window: %s", fullscreen ? "full screen" : "windowed");
    return true;
}

bool Window::isFullscreen() const { return (SDL_GetWindowFlags(m_window.get()) & SDL_WINDOW_FULLSCREEN) != 0; }

bool Window::isFullscreenToggle(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN || event.key.repeat) {
        return false;
    }
    const SDL_Keycode key = event.key.keysym.sym;
    const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
    return key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER));
}

void Window::matchFrameToWindow() {
    if (m_frameRenderer && !m_offscreen) {
        return;
    }
    const int width = drawableWidth(), height = drawableHeight();
    if (m_offscreen && m_offscreen->width() == width && m_offscreen->height() == height) {
        return;
    }
    auto frame = std::make_unique<OffscreenRenderer>(width, height);
    // Taken before ownership moves. The assignment below destroys the previous renderer, so a
    // reference from `renderer()` must be fetched again after a size change.
    m_offscreen = frame.get();
    m_frameRenderer = std::move(frame);
}

void Window::windowSize(int& width, int& height) const { SDL_GetWindowSize(m_window.get(), &width, &height); }

std::optional<Vec2> Window::windowToFrame(const Vec2& acrossWindow) const {
    const int areaWidth = drawableWidth();
    const int areaHeight = drawableHeight();
    // Until a frame is drawn, the frame is taken to fill the window.
    const int frameWidth = m_frameRenderer && m_frameRenderer->width() > 0 ? m_frameRenderer->width() : areaWidth;
    const int frameHeight = m_frameRenderer && m_frameRenderer->height() > 0 ? m_frameRenderer->height() : areaHeight;
    const SDL_Rect shown = fitShowAll(frameWidth, frameHeight, areaWidth, areaHeight);
    if (shown.w <= 0 || shown.h <= 0) {
        return std::nullopt;
    }
    const float x = (acrossWindow.x * static_cast<float>(areaWidth) - static_cast<float>(shown.x)) *
                    static_cast<float>(frameWidth) / static_cast<float>(shown.w);
    const float yDown = (acrossWindow.y * static_cast<float>(areaHeight) - static_cast<float>(shown.y)) *
                        static_cast<float>(frameHeight) / static_cast<float>(shown.h);
    return Vec2{x, static_cast<float>(frameHeight) - yDown};
}

bool Window::queuePointer(const SDL_Event& event, const TouchSink& onTouch) {
    int windowWidth = 0;
    int windowHeight = 0;
    windowSize(windowWidth, windowHeight);
    const auto pointer = m_input->translatePointer(event, windowWidth, windowHeight);
    if (!pointer) {
        return false;
    }
    if (MessageBox::shared().current()) {
        return true;  // the box is modal and takes keys only
    }
    const std::optional<Vec2> framePoint = windowToFrame(pointer->position);
    if (framePoint && onTouch) {
        onTouch(pointer->phase, *framePoint);
    }
    return true;
}

bool Window::queueHover(const SDL_Event& event, const HoverSink& onHover) {
    int windowWidth = 0;
    int windowHeight = 0;
    windowSize(windowWidth, windowHeight);
    const auto hover = InputTranslator::translateHover(event, windowWidth, windowHeight);
    if (!hover) {
        return false;
    }
    if (!onHover) {
        return true;
    }
    // Under the modal box nothing is lit: the pointer counts as gone.
    if (!hover->position || MessageBox::shared().current()) {
        onHover(std::nullopt);
        return true;
    }
    if (const std::optional<Vec2> framePoint = windowToFrame(*hover->position)) {
        onHover(*framePoint);
    }
    return true;
}

bool Window::pollEvents(const KeySink& onKey, const TouchSink& onTouch, const HoverSink& onHover) {
    bool keepRunning = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            keepRunning = false;
            continue;
        }
        if (queuePointer(event, onTouch) || queueHover(event, onHover)) {
            continue;
        }
        if (isFullscreenToggle(event)) {
            setFullscreen(!isFullscreen());
            continue;
        }
        const int code = m_input->translate(event);
        if (code == 0) {
            continue;
        }
        if (MessageBox::shared().current()) {
            // The box is modal: its OK (centre) or back closes it, other keys wait.
            if (code == keys::kCenter || code == keys::kBack) {
                MessageBox::shared().dismiss();
            }
            continue;
        }
        if (onKey) {
            onKey(code);
        }
    }
    return keepRunning;
}

void Window::present() {
    const SDL_Rect area{0, 0, drawableWidth(), drawableHeight()};
    if (m_offscreen) {
        showOffscreenFrame();
    }
    // A clip rectangle left over from drawing the frame would cut off the overlay.
    SDL_RenderSetClipRect(m_presenter, nullptr);
    if (const MessageBoxContent* message = MessageBox::shared().current()) {
        drawMessageBox(*message, area);
    }
    SDL_RenderPresent(m_presenter);
}

void Window::showOffscreenFrame() {
    if (!m_offscreen->isValid()) {
        return;
    }
    const SDL_Surface& pixels = m_offscreen->frame();
    // The texture is reused until the frame size changes. After a failed creation it is null, so
    // the next frame tries again.
    if (!m_frameTexture || m_frameWidth != pixels.w || m_frameHeight != pixels.h) {
        m_frameTexture.reset(SDL_CreateTexture(m_presenter, pixels.format->format, SDL_TEXTUREACCESS_STREAMING, pixels.w, pixels.h));
        m_frameWidth = pixels.w;
        m_frameHeight = pixels.h;
        if (!m_frameTexture) {
            log("Window: cannot create the frame texture: %s", SDL_GetError());
            return;
        }
        SDL_SetTextureScaleMode(m_frameTexture.get(), SDL_ScaleModeLinear);
    }
    // Texture and surface share a pixel format, so the bytes are copied unconverted; the pitch
    // accounts for padding at the end of rows.
    SDL_UpdateTexture(m_frameTexture.get(), nullptr, pixels.pixels, pixels.pitch);
    SDL_SetRenderDrawColor(m_presenter, 0, 0, 0, 255);
    // Blackens the whole window first, which leaves clean bars where the picture does not reach.
    SDL_RenderClear(m_presenter);
    const SDL_Rect area = fitShowAll(pixels.w, pixels.h, drawableWidth(), drawableHeight());
    SDL_RenderCopy(m_presenter, m_frameTexture.get(), nullptr, &area);
}

// Null when the font is missing, the text is empty or rendering fails, so callers must check.
// Nothing is cached: the texture is rebuilt each time a box is drawn.
SdlTexturePtr Window::textTexture(const std::string& text, float fontSize, float boxWidth) {
    Font* font = FontCache::shared().font(kOverlayFont, static_cast<int>(fontSize));
    if (!font || text.empty()) {
        return nullptr;
    }
    TextStyle style;
    style.fontName = kOverlayFont;
    style.fontSize = fontSize;
    style.dimensions = {boxWidth, 0};
    style.horizontal = TextHAlignment::Center;
    const RenderedText rendered = renderText(*font, layoutText(*font, text, style), style);
    return rendered.surface ? SdlTexturePtr(SDL_CreateTextureFromSurface(m_presenter, rendered.surface.get())) : nullptr;
}

void Window::drawMessageBox(const MessageBoxContent& message, const SDL_Rect& area) {
    SDL_SetRenderDrawBlendMode(m_presenter, SDL_BLENDMODE_BLEND);
    // An alpha of 160 out of 255 dims the frame by about 63 percent and leaves it visible.
    SDL_SetRenderDrawColor(m_presenter, 0, 0, 0, 160);
    SDL_RenderFillRect(m_presenter, &area);
    const int boxWidth = area.w * 6 / 10;
    // Text grows with the window: 720 pixels high gives 30, and below 336 the minimum of 14
    // applies.
    const float fontSize = std::max(14.0f, static_cast<float>(area.h) / 24.0f);
    // The 40 leaves a margin of 20 pixels on either side of the text.
    const SdlTexturePtr title = textTexture(message.title, fontSize * 1.25f, static_cast<float>(boxWidth - 40));
    const SdlTexturePtr text = textTexture(message.text + "\n\n(OK)", fontSize, static_cast<float>(boxWidth - 40));
    // Sizes stay 0 for a texture that could not be made, so the layout still works without it.
    int titleWidth = 0, titleHeight = 0, textWidth = 0, textHeight = 0;
    if (title) {
        SDL_QueryTexture(title.get(), nullptr, nullptr, &titleWidth, &titleHeight);
    }
    if (text) {
        SDL_QueryTexture(text.get(), nullptr, nullptr, &textWidth, &textHeight);
    }
    // The 60 is three gaps of 20: above the title, between title and text, and below the text. A
    // title 40 high and text 120 high make a box of 220.
    const int boxHeight = titleHeight + textHeight + 60;
    const SDL_Rect box{area.x + (area.w - boxWidth) / 2, area.y + (area.h - boxHeight) / 2, boxWidth, boxHeight};
    SDL_SetRenderDrawColor(m_presenter, 40, 24, 64, 240);
    SDL_RenderFillRect(m_presenter, &box);
    SDL_SetRenderDrawColor(m_presenter, 230, 190, 80, 255);
    SDL_RenderDrawRect(m_presenter, &box);
    if (title) {
        const SDL_Rect where{box.x + (box.w - titleWidth) / 2, box.y + 20, titleWidth, titleHeight};
        SDL_SetTextureColorMod(title.get(), 255, 220, 120);
        SDL_RenderCopy(m_presenter, title.get(), nullptr, &where);
    }
    if (text) {
        // The 40 is the gap above the title plus the one beneath it; with a title 40 high the text
        // starts 80 below the box's top.
        const SDL_Rect where{box.x + (box.w - textWidth) / 2, box.y + 40 + titleHeight, textWidth, textHeight};
        SDL_RenderCopy(m_presenter, text.get(), nullptr, &where);
    }
}

}  // namespace engine
