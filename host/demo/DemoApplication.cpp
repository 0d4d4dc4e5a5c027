/*
 * Sets up the director and starts the slot scene at launch, then halts and restarts animation and
 * music together as the application leaves and returns.
 */
#include "DemoApplication.h"

#include "DemoSlotScene.h"
#include "Platform/SoundManager.h"
#include "engine/director/Director.h"

namespace host::demo {

bool DemoApplication::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::shared();
    director.setAnimationInterval(1.0 / 60.0);
    director.setDesignResolutionSize(960, 640, engine::ResolutionPolicy::ShowAll);
    // The frame interval and design size are set first, so both are in place while scene() builds
    // the scene.
    director.runWithScene(DemoSlotScene::scene());
    return true;
}

void DemoApplication::applicationDidEnterBackground() {
    engine::Director::shared().stopAnimation();
    SoundManager::getInstance()->pauseMusic();
}

void DemoApplication::applicationWillEnterForeground() {
    engine::Director::shared().startAnimation();
    SoundManager::getInstance()->resumeMusic();
}

}  // namespace host::demo
