// The game as the shell runs it: on launch it installs the archive key, sets the frame
// interval and the design resolution for the window's shape, and runs the loading scene; in the
// background the animation and the music stop.
#pragma once

#include "engine/director/Application.h"
#include "engine/math/Geometry.h"

class GameApplication : public engine::Application {
public:
    // The design area for a window of `frame` pixels: 640 high for wide screens, 1024 wide for
    // narrow ones, so the 960 x 640 panels always fit.
    static engine::Size designSizeFor(const engine::Size& frame);

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
