#include "Gallery.h"

#include <map>

#include "LayoutCheck.h"
#include "Scene/GameApplication.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/platform/Window.h"
#include "engine/render/FrameDifference.h"
#include "engine/render/OffscreenRenderer.h"

std::map<std::string, GalleryPage>& galleryPages();

void Gallery::beginPage(const std::string& page) {
    m_page = page;
    engine::Director& director = engine::Director::shared();
    // Reset comes first, so that the sizes below are set on a fresh director and a page does not
    // inherit the window size of the one before.
    director.reset();
    director.setFrameSize({kWidth, kHeight});
    director.setDesignResolutionSize(kWidth, kHeight, engine::ResolutionPolicy::ShowAll);
}

engine::Scene* Gallery::newScene() {
    engine::Scene* scene = engine::Scene::create();
    engine::Director& director = engine::Director::shared();
    if (director.getRunningScene()) {
        director.replaceScene(scene);
        // The replacement takes effect with the next frame, so one is run here to have the new
        // scene running when the caller shows a dialog on it.
        director.runFrames(1);
    } else {
        director.runWithScene(scene);
    }
    return scene;
}

void Gallery::runFrames(int frames) { engine::Director::shared().runFrames(frames); }

void Gallery::runFor(float seconds) { engine::Director::shared().runFor(seconds); }

void Gallery::useScreenShape() {
    engine::Director& director = engine::Director::shared();
    director.setFrameSize(m_screenFrame.value_or(engine::Size(1280, 720)));
    const engine::Size design = GameApplication::designSizeFor(director.getFrameSize());
    director.setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::ShowAll);
}

void Gallery::shotInMotion(const std::string& state) {
    if (!m_checkingLayout) {
        shot(state);
    }
}

void Gallery::shot(const std::string& state) {
    if (m_checkingLayout) {
        engine::Director& director = engine::Director::shared();
        std::vector<std::string>& found = m_layoutFaults[m_page + "_" + state];
        for (const layout_check::Fault& fault : layout_check::checkLayout(*director.getRunningScene(), director.getWinSize(), m_bakedCaptions)) {
            found.push_back(std::string(layout_check::nameOf(fault.kind)) + ": " + fault.what);
        }
        ++m_shots;
        return;
    }
    // The frame the page set up: 960 x 640 unless it asked for another window.
    const engine::Size frame = engine::Director::shared().getFrameSize();
    engine::OffscreenRenderer renderer(static_cast<int>(frame.width), static_cast<int>(frame.height));
    const std::string path = m_folder + "/" + m_page + "_" + state + ".png";
    engine::Director::shared().drawScene(renderer);
    if (renderer.isValid() && renderer.savePng(path)) {
        ++m_shots;
        compareWithWindow(renderer, path);
    } else {
        engine::log("gallery: could not write %s", path.c_str());
        ++m_failures;
    }
}

void Gallery::compareWithWindow(const engine::OffscreenRenderer& offscreen, const std::string& path) {
    if (!m_window) {
        return;
    }
    engine::Renderer& gpu = m_window->renderer();
    m_window->resize(offscreen.width(), offscreen.height());
    // The window may not take the requested size. Frames of different sizes cannot be compared, so
    // this is logged but not counted as a failure.
    if (m_window->drawableWidth() != offscreen.width() || m_window->drawableHeight() != offscreen.height()) {
        engine::log("gallery: %s not drawn on the GPU: the window is not %dx%d", path.c_str(), offscreen.width(), offscreen.height());
        return;
    }
    engine::Director::shared().drawScene(gpu);
    // The frame is read before present(), since the buffer's content need not survive it.
    const engine::FrameDifference difference = engine::measureDifference(m_window->renderer().readFrame(), offscreen.readFrame());
    m_window->present();
    engine::log("gallery: %s on the GPU: mean difference %.2f %.2f %.2f of 255, %.3f%% of pixels clearly different", path.c_str(),
                difference.meanPerChannel[0], difference.meanPerChannel[1], difference.meanPerChannel[2],
                100.0 * difference.clearlyDifferentShare);
    if (difference.looksTheSame()) {
        return;
    }
    // Some nodes move on every draw (reels that roll as they are drawn): then no two draws match,
    // whichever renderer makes them.
    engine::OffscreenRenderer again(offscreen.width(), offscreen.height());
    engine::Director::shared().drawScene(again);
    // Two draws by the same kind of renderer differ only if the scene itself changed, so a
    // mismatch here clears the GPU of blame.
    if (!engine::measureDifference(again.readFrame(), offscreen.readFrame()).looksTheSame()) {
        engine::log("gallery: %s changes as it is drawn, not compared", path.c_str());
        return;
    }
    // Next to the offscreen picture, to be looked at side by side.
    m_window->renderer().savePng(path.substr(0, path.size() - 4) + "_gpu.png");
    engine::log("gallery: %s does not look the same on the GPU", path.c_str());
    // The shot has already been counted, so one picture can raise both counters.
    ++m_failures;
}

bool Gallery::loadSheet(const std::string& plist) { return engine::SpriteFrameCache::shared().addSpriteFramesWithFile(plist); }
