/*
 * Checks the small pieces between the platform window and the game: key and pad codes, frame
 * fitting and message boxes. Plain SDL values or hand-filled SDL_Event structs go in and the
 * returned codes, rectangles and queue entries are compared, so no window is opened here. Most
 * cases are tables walked by one loop. The message box is a shared object, so its test has to
 * leave it with the overlay off and the queue empty for whatever runs next in the process.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/input/InputTranslator.h"
#include "engine/input/KeyMapping.h"
#include "engine/platform/Window.h"
#include "engine/ui/MessageBox.h"

using namespace engine;

TEST(KeyMappingTest, KeyboardKeysBecomeRemoteKeyCodes) {
    // Code 0 means the key has no counterpart. Several keys may share a code: Escape and Backspace
    // both give 4.
    const std::pair<SDL_Keycode, int> table[] = {
        {SDLK_UP, 19},     {SDLK_DOWN, 20},      {SDLK_LEFT, 21}, {SDLK_RIGHT, 22}, {SDLK_RETURN, 23}, {SDLK_KP_ENTER, 23},
        {SDLK_ESCAPE, 4},  {SDLK_BACKSPACE, 4},  {SDLK_SPACE, 85}, {SDLK_p, 85},    {SDLK_a, 0},       {SDLK_F1, 0},
    };
    for (const auto& [key, code] : table) {
        EXPECT_EQ(androidKeyCodeForKey(key), code) << SDL_GetKeyName(key);
    }
}

TEST(KeyMappingTest, PadButtonsBecomeRemoteKeyCodes) {
    const std::pair<SDL_GameControllerButton, int> table[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 19}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 20}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 21},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 22}, {SDL_CONTROLLER_BUTTON_A, 23},     {SDL_CONTROLLER_BUTTON_B, 4},
        {SDL_CONTROLLER_BUTTON_START, 85},    {SDL_CONTROLLER_BUTTON_X, 0},        {SDL_CONTROLLER_BUTTON_BACK, 0},
    };
    for (const auto& [button, code] : table) {
        EXPECT_EQ(androidKeyCodeForPadButton(button), code) << SDL_GameControllerGetStringForButton(button);
    }
}

TEST(InputTranslatorTest, HeldKeysRepeatOnlyForArrowsAndPadsComeAndGo) {
    InputTranslator input;
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_RETURN;
    EXPECT_EQ(input.translate(event), 23);
    event.key.repeat = 1;
    EXPECT_EQ(input.translate(event), 0);
    // The repeat flag set above stays on, so this is a held arrow: it gives 21 again, where held
    // Return gave 0.
    event.key.keysym.sym = SDLK_LEFT;
    EXPECT_EQ(input.translate(event), 21);
    event.type = SDL_KEYUP;
    EXPECT_EQ(input.translate(event), 0);

    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    EXPECT_EQ(input.translate(button), 23);

    // A pad that vanished and a device index that is no pad are both handled quietly.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 42;
    EXPECT_EQ(input.translate(removed), 0);
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    added.cdevice.which = 7;
    EXPECT_EQ(input.translate(added), 0);
    EXPECT_EQ(input.connectedPads(), 0u);
}

TEST(WindowFitTest, ShowAllLetterboxesTheFrame) {
    const struct {
        int contentWidth, contentHeight, areaWidth, areaHeight;
        SDL_Rect expected;
    } cases[] = {
        {1280, 720, 1280, 720, {0, 0, 1280, 720}},
        {960, 640, 1280, 720, {100, 0, 1080, 720}},
        {1136, 640, 1024, 768, {0, 95, 1024, 577}},
        {100, 100, 50, 200, {0, 75, 50, 50}},
    };
    for (const auto& c : cases) {
        const SDL_Rect fit = fitShowAll(c.contentWidth, c.contentHeight, c.areaWidth, c.areaHeight);
        EXPECT_EQ(fit.x, c.expected.x);
        EXPECT_EQ(fit.y, c.expected.y);
        EXPECT_EQ(fit.w, c.expected.w);
        EXPECT_EQ(fit.h, c.expected.h);
    }
}

TEST(MessageBoxTest, LogsEveryBoxAndQueuesThemOnlyForAnOpenWindow) {
    LogCapture capture;
    MessageBox& box = MessageBox::shared();
    box.show("Headless", "Nobody");
    EXPECT_TRUE(capture.contains("MessageBox: Nobody: Headless"));
    EXPECT_FALSE(box.current());

    box.setOverlayEnabled(true);
    box.show("Thank you for your payment", "Purchase");
    box.show("Second", "Another");
    EXPECT_TRUE(capture.contains("MessageBox: Purchase: Thank you for your payment"));
    ASSERT_TRUE(box.current());
    EXPECT_EQ(box.current()->title, "Purchase");
    box.dismiss();
    EXPECT_EQ(box.current()->text, "Second");
    box.dismiss();
    EXPECT_FALSE(box.current());
    // Dismissing with nothing queued must do no harm.
    box.dismiss();
    box.show("Left over", "Closing");
    // Switching the overlay off also drops the box still waiting.
    box.setOverlayEnabled(false);
    EXPECT_FALSE(box.current());
}
