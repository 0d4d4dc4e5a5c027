// The window shell on SDL's dummy video driver, and game pads that come and go (SDL virtual
// pads): remote keys come out of pollEvents, the message box takes its OK key, closing ends.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/graphics/ColorLayer.h"
#include "engine/platform/Window.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/ui/MessageBox.h"

using namespace engine;

namespace {

// Each test gets a window of its own, 320 x 180. Events are pushed into SDL's queue by hand or by
// a virtual pad, and poll() shows which codes the window makes of them.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before Window::open, because SDL picks its video driver when its video part starts.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The dummy window never has the focus, and SDL drops pad input of unfocused windows.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        m_window = Window::open({.title = "test", .width = 320, .height = 180, .fullscreen = false, .vsync = false});
        if (!m_window) {
            GTEST_SKIP() << "no dummy video driver";
        }
    }
    // Runs after a skipped SetUp as well, when m_window is still null. The message box is shared
    // by the whole process, so a box left open here would meet the keys of the next test.
    void TearDown() override {
        m_window.reset();
        while (MessageBox::shared().current()) {
            MessageBox::shared().dismiss();
        }
    }

    // The event only waits in SDL's queue; nothing reaches the window before the next poll().
    static void pushKey(SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }

    // Returns the codes in the order they arrived. keepRunning, when given, receives pollEvents'
    // own result, which turns false once SDL_QUIT has been read.
    std::vector<int> poll(bool* keepRunning = nullptr) {
        std::vector<int> keys;
        const bool running = m_window->pollEvents([&keys](int code) { keys.push_back(code); });
        if (keepRunning) {
            *keepRunning = running;
        }
        return keys;
    }

    std::unique_ptr<Window> m_window;
};

// One virtual pad, attached for as long as it lives.
class VirtualPad {
public:
    // m_joystick is built from m_index, so the two fields must stay declared in this order. A
    // failed attach gives a negative index, and the pad then stays null.
    VirtualPad()
        : m_index(SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, SDL_CONTROLLER_BUTTON_MAX, 0)),
          m_joystick(m_index >= 0 ? SDL_JoystickOpen(m_index) : nullptr) {}
    // The joystick is closed before its device is detached. The checks are separate because
    // attaching can succeed where opening fails.
    ~VirtualPad() {
        if (m_joystick) {
            SDL_JoystickClose(m_joystick);
        }
        if (m_index >= 0) {
            SDL_JoystickDetachVirtual(m_index);
        }
    }
    bool isAttached() const { return m_joystick != nullptr; }
    // An update must follow each change: with a single one at the end the release would overwrite
    // the press, and SDL would see no change to report.
    void press(SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(m_joystick, button, SDL_PRESSED);
        SDL_JoystickUpdate();
        SDL_JoystickSetVirtualButton(m_joystick, button, SDL_RELEASED);
        SDL_JoystickUpdate();
    }

private:
    int m_index;
    SDL_Joystick* m_joystick = nullptr;
};

}  // namespace

TEST_F(WindowTest, KeyboardKeysComeOutAsRemoteCodesUntilTheWindowCloses) {
    EXPECT_EQ(m_window->drawableWidth(), 320);
    EXPECT_EQ(m_window->drawableHeight(), 180);
    pushKey(SDLK_RETURN);
    pushKey(SDLK_a);
    pushKey(SDLK_ESCAPE);
    bool running = false;
    // Return gives 23 and Escape gives 4, while the letter between them gives nothing.
    EXPECT_EQ(poll(&running), (std::vector<int>{23, 4}));
    EXPECT_TRUE(running);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    poll(&running);
    EXPECT_FALSE(running);
}

TEST_F(WindowTest, MessageBoxTakesItsOkKeyAndHoldsTheOthers) {
    MessageBox::shared().show("Thank you for your payment", "Purchase");
    m_window->renderer().beginFrame();
    m_window->renderer().endFrame();
    m_window->present();
    pushKey(SDLK_LEFT);
    pushKey(SDLK_RETURN);
    pushKey(SDLK_RIGHT);
    // The order of the keys matters: Left is held back by the open box, Return closes it, and
    // Right comes through as 22 because the box has gone by then.
    EXPECT_EQ(poll(), (std::vector<int>{22}));
    EXPECT_FALSE(MessageBox::shared().current());
}

TEST_F(WindowTest, PadsThatComeAndGoKeepWorking) {
    {
        VirtualPad pad;
        if (!pad.isAttached()) {
            GTEST_SKIP() << "no virtual pads: " << SDL_GetError();
        }
        poll();  // the pad's arrival
        pad.press(SDL_CONTROLLER_BUTTON_A);
        pad.press(SDL_CONTROLLER_BUTTON_DPAD_UP);
        EXPECT_EQ(poll(), (std::vector<int>{23, 19}));
    }
    poll();  // gone: the pad went to sleep
    VirtualPad again;
    ASSERT_TRUE(again.isAttached());
    poll();
    again.press(SDL_CONTROLLER_BUTTON_START);
    again.press(SDL_CONTROLLER_BUTTON_B);
    // B gives the same code 4 as Escape on the keyboard, and Start gives 85.
    EXPECT_EQ(poll(), (std::vector<int>{85, 4}));
}
