// Minimising and restoring the window reach the application as background and foreground,
// once per change, when the host delivers them between frames.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppLifecycle.h"

namespace {

class RecordingApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { events.push_back("background"); }
    void applicationWillEnterForeground() override { events.push_back("foreground"); }
    std::vector<std::string> events;
};

void pushWindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = id;
    SDL_PushEvent(&event);
}

TEST(AppLifecycleTest, MinimiseAndRestoreBecomeBackgroundAndForeground) {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    RecordingApplication application;
    {
        host::AppLifecycle lifecycle(application);
        lifecycle.deliver();
        EXPECT_TRUE(application.events.empty());

        pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
        pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
        EXPECT_TRUE(application.events.empty());
        lifecycle.deliver();
        lifecycle.deliver();
        EXPECT_EQ(application.events, std::vector<std::string>{"background"});
        EXPECT_TRUE(lifecycle.inBackground());

        pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
        lifecycle.deliver();
        EXPECT_EQ(application.events, (std::vector<std::string>{"background", "foreground"}));
        EXPECT_FALSE(lifecycle.inBackground());

        // Minimised and back before the next frame: nothing to tell.
        pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
        pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
        lifecycle.deliver();
        EXPECT_EQ(application.events.size(), 2u);
    }
    // Removed with the lifecycle: later events reach nobody.
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(application.events.size(), 2u);
    SDL_Quit();
}

}  // namespace
