// Tells the application when its window goes to the background (minimised) and comes back,
// from SDL's window events. SDL reports them while events are pumped; the application hears
// them from deliver(), on the main thread, between frames.
#pragma once

#include <SDL.h>

#include <atomic>

#include "engine/director/Application.h"

namespace host {

class AppLifecycle {
public:
    explicit AppLifecycle(engine::Application& application);
    ~AppLifecycle();
    AppLifecycle(const AppLifecycle&) = delete;
    AppLifecycle& operator=(const AppLifecycle&) = delete;

    // Calls the application's background or foreground event if the window changed since.
    void deliver();
    bool inBackground() const { return m_deliveredBackground; }

private:
    static int watch(void* self, SDL_Event* event);

    engine::Application& m_application;
    std::atomic<bool> m_background{false};
    bool m_deliveredBackground = false;
};

}  // namespace host
