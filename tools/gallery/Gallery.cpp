#include "Gallery.h"

#include <map>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/render/OffscreenRenderer.h"

std::map<std::string, GalleryPage>& galleryPages();

void Gallery::beginPage(const std::string& page) {
    m_page = page;
    engine::Director& director = engine::Director::shared();
    director.reset();
    director.setFrameSize({kWidth, kHeight});
    director.setDesignResolutionSize(kWidth, kHeight, engine::ResolutionPolicy::ShowAll);
}

engine::Scene* Gallery::newScene() {
    engine::Scene* scene = engine::Scene::create();
    engine::Director& director = engine::Director::shared();
    if (director.getRunningScene()) {
        director.replaceScene(scene);
        director.runFrames(1);
    } else {
        director.runWithScene(scene);
    }
    return scene;
}

void Gallery::runFrames(int frames) { engine::Director::shared().runFrames(frames); }

void Gallery::runFor(float seconds) { engine::Director::shared().runFor(seconds); }

void Gallery::shot(const std::string& state) {
    // The frame the page set up: 960 x 640 unless it asked for another window.
    const engine::Size frame = engine::Director::shared().getFrameSize();
    engine::OffscreenRenderer renderer(static_cast<int>(frame.width), static_cast<int>(frame.height));
    const std::string path = m_folder + "/" + m_page + "_" + state + ".png";
    engine::Director::shared().drawScene(renderer);
    if (renderer.isValid() && renderer.savePng(path)) {
        ++m_shots;
    } else {
        engine::log("gallery: could not write %s", path.c_str());
        ++m_failures;
    }
}

bool Gallery::loadSheet(const std::string& plist) { return engine::SpriteFrameCache::shared().addSpriteFramesWithFile(plist); }
