// Runs the slot-machine demo in the design area the game uses, until the game's own application
// takes its place.
#pragma once

#include "engine/director/Application.h"

namespace host::demo {

class DemoApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace host::demo
