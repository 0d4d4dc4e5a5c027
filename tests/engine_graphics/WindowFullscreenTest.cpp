// The window's size and full screen on a bare X server (Xvfb, no window manager): a window of
// the asked size, full screen at the screen's own resolution from the start or by F11 and
// Alt+Enter as real SDL key events, and back to the window it was; the game never sees those keys.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "XvfbDisplay.h"
#include "engine/base/Log.h"
#include "engine/platform/Window.h"

using namespace engine;
using namespace testing_graphics;

namespace {

constexpr int kScreenWidth = 1600;
constexpr int kScreenHeight = 900;

class WindowFullscreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_display.isRunning()) {
            GTEST_SKIP() << m_display.error();
        }
    }

    std::unique_ptr<Window> open(int width, int height, bool fullscreen) {
        WindowOptions options;
        options.width = width;
        options.height = height;
        options.fullscreen = fullscreen;
        return Window::open(options);
    }
    // Pumps events as the game's loop does until the window has the size asked for (the X
    // server answers in its own time) or a few seconds have gone; returns the remote keys seen.
    std::vector<int> settle(Window& window, int width, int height) {
        std::vector<int> keys;
        const Uint64 deadline = SDL_GetTicks64() + 5000;
        do {
            window.pollEvents([&keys](int key) { keys.push_back(key); });
            window.present();
        } while ((window.drawableWidth() != width || window.drawableHeight() != height) && SDL_GetTicks64() < deadline);
        // Whatever else the events carried arrives with a last round.
        window.pollEvents([&keys](int key) { keys.push_back(key); });
        return keys;
    }
    static void pushKey(SDL_Keycode key, Uint16 mod) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = key;
        event.key.keysym.mod = mod;
        SDL_PushEvent(&event);
        event.type = SDL_KEYUP;
        event.key.state = SDL_RELEASED;
        SDL_PushEvent(&event);
    }

    XvfbDisplay m_display{kScreenWidth, kScreenHeight};
};

}  // namespace

TEST_F(WindowFullscreenTest, OpensAtTheAskedSize) {
    const struct {
        int width, height;
    } sizes[] = {{1024, 768}, {960, 640}, {1136, 640}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.width);
        const LogCapture log;
        auto window = open(size.width, size.height, false);
        ASSERT_NE(window, nullptr);
        settle(*window, size.width, size.height);
        EXPECT_EQ(window->drawableWidth(), size.width);
        EXPECT_EQ(window->drawableHeight(), size.height);
        EXPECT_FALSE(window->isFullscreen());
        EXPECT_TRUE(log.contains("Window: " + std::to_string(size.width) + " x " + std::to_string(size.height) + " pixels"));
    }
}

TEST_F(WindowFullscreenTest, FullScreenFromTheStartFillsTheScreen) {
    const LogCapture log;
    auto window = open(1280, 720, true);
    ASSERT_NE(window, nullptr);
    settle(*window, kScreenWidth, kScreenHeight);
    EXPECT_TRUE(window->isFullscreen());
    EXPECT_EQ(window->drawableWidth(), kScreenWidth);
    EXPECT_EQ(window->drawableHeight(), kScreenHeight);
    EXPECT_TRUE(log.contains("Window: 1600 x 900 pixels, full screen"));
}

TEST_F(WindowFullscreenTest, ToggleKeysSwitchAndTheGameNeverSeesThem) {
    auto window = open(1024, 768, false);
    ASSERT_NE(window, nullptr);
    settle(*window, 1024, 768);
    const struct {
        SDL_Keycode key;
        Uint16 mod;
    } toggles[] = {{SDLK_F11, KMOD_NONE}, {SDLK_RETURN, KMOD_LALT}, {SDLK_KP_ENTER, KMOD_RALT}, {SDLK_F11, KMOD_NONE}};
    bool fullscreen = false;
    for (const auto& toggle : toggles) {
        SCOPED_TRACE(SDL_GetKeyName(toggle.key));
        const LogCapture log;
        pushKey(toggle.key, toggle.mod);
        fullscreen = !fullscreen;
        EXPECT_TRUE(settle(*window, fullscreen ? kScreenWidth : 1024, fullscreen ? kScreenHeight : 768).empty())
            << "the toggle reached the game as a remote key";
        EXPECT_EQ(window->isFullscreen(), fullscreen);
        EXPECT_TRUE(log.contains(fullscreen ? "Window: full screen" : "Window: windowed"));
        EXPECT_EQ(window->drawableWidth(), fullscreen ? kScreenWidth : 1024);
        EXPECT_EQ(window->drawableHeight(), fullscreen ? kScreenHeight : 768);
    }
    // Enter without Alt stays the remote's centre key.
    pushKey(SDLK_RETURN, KMOD_NONE);
    EXPECT_EQ(settle(*window, 1024, 768), std::vector<int>{23});
    EXPECT_FALSE(window->isFullscreen());
}
