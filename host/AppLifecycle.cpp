/*
 * An SDL event watch stores the latest window state in an atomic flag, and deliver() calls the
 * application only when that differs from the state last passed on. A minimise and restore between
 * two deliveries therefore go unreported.
 */
#include "AppLifecycle.h"

namespace host {

AppLifecycle::AppLifecycle(engine::Application& application) : m_application(application) {
    SDL_AddEventWatch(&AppLifecycle::watch, this);
}

// The same function and pointer as in the constructor are needed to find the watch; left in place,
// it would be called with a dangling pointer.
AppLifecycle::~AppLifecycle() { SDL_DelEventWatch(&AppLifecycle::watch, this); }

int AppLifecycle::watch(void* self, SDL_Event* event) {
    auto* lifecycle = static_cast<AppLifecycle*>(self);
    if (event->type == SDL_WINDOWEVENT) {
        if (event->window.event == SDL_WINDOWEVENT_MINIMIZED) {
            lifecycle->m_background.store(true);
        } else if (event->window.event == SDL_WINDOWEVENT_RESTORED) {
            lifecycle->m_background.store(false);
        }
    }
    return 0;
}

void AppLifecycle::deliver() {
    const bool background = m_background.load();
    if (background == m_deliveredBackground) {
        return;
    }
    m_deliveredBackground = background;
    if (background) {
        m_application.applicationDidEnterBackground();
    } else {
        m_application.applicationWillEnterForeground();
    }
}

}  // namespace host
