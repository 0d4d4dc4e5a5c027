/*
 * Prepares the engine before the first scene exists and pauses and resumes it with the
 * application. The order in applicationDidFinishLaunching() matters: the archive key and texture
 * settings have to be in place before sheets load, and the design size before a scene lays itself
 * out from the window size.
 */
#include "Scene/GameApplication.h"

#include "Data/BuildSettings.h"
#include "Platform/PlatformAPI.h"
#include "Platform/SoundManager.h"
#include "Scene/LoadingScene.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/graphics/ArchiveKey.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/graphics/TextureCache.h"

namespace {

// A malformed setting is not fatal: the key is simply not installed and the launch goes on.
void installArchiveKey() {
    const auto key = engine::parseArchiveKey(BuildSettings::textureKey());
    if (!key) {
        engine::log("the texture_key setting is not four hexadecimal words; protected sheets will not load");
        return;
    }
    engine::SpriteFrameCache::shared().setArchiveKey(*key);
}

}  // namespace

engine::Size GameApplication::designSizeFor(const engine::Size& frame) {
    const float w = frame.width;
    const float h = frame.height;
    const float ratio = w / h;
    // The limit lies just under 16:9, so 1920 x 1080 (1.778) gets 1136 x 640. Below it, 1280 x 800
    // (1.6) gives 1024 x 640, 1024 x 768 keeps its size, and 1280 x 1024 (1.25) gives 1024 x
    // 819.2.
    if (ratio >= 1.775f) {
        return {1136.0f, 640.0f};
    }
    if (ratio >= 1.5f) {
        return {640.0f * w / h, 640.0f};
    }
    if (ratio >= 4.0f / 3.0f) {
        return {1024.0f, 768.0f};
    }
    return {1024.0f, 1024.0f * h / w};
}

bool GameApplication::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::shared();
    installArchiveKey();
    engine::TextureCache::shared().setCompressedTexturesPremultiplied(true);
    director.setAnimationInterval(1.0 / 60.0);

    const engine::Size frame = director.getFrameSize();
    const engine::Size design = designSizeFor(frame);
    // ShowAll keeps the proportions, so a window wider than the design area gets bars instead of a
    // stretched picture.
    director.setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::ShowAll);
    engine::log("%.2f, %.2f", frame.width, frame.height);

    director.runWithScene(LoadingScene::scene());
    PlatformAPI::initAppLovin();
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director::shared().stopAnimation();
    SoundManager::getInstance()->pauseMusic();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::shared().startAnimation();
    SoundManager::getInstance()->resumeMusic();
}
