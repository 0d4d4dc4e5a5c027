// The application a shell runs. The game derives from it and answers the three events of its
// life; the shell (the desktop host) calls them: once when it is ready to show the first scene,
// and whenever the application goes to the background or comes back.
#pragma once

namespace engine {

class Application {
public:
    virtual ~Application() = default;

    // Set up the design resolution and run the first scene; false ends the program.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
