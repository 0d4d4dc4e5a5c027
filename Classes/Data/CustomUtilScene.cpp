// The scene operations of CustomUtil, kept apart because they are the only ones that need the
// director.
#include "Data/CustomUtil.h"
#include "engine/director/Director.h"

void CustomUtil::replaceScene(engine::Scene* scene) {
    engine::Director& director = engine::Director::shared();
    if (!director.getRunningScene()) {
        director.runWithScene(scene);
        return;
    }
    director.replaceSceneWithFade(scene, 0.6f);
}

void CustomUtil::gameExit() { engine::Director::shared().end(); }
