// The gallery draws the game's widgets and screens offscreen and writes one PNG per state, so
// anyone can look at them. A page is a function that builds a scene, steps frames and takes
// shots; each source file of this folder adds its pages with GALLERY_PAGE:
//
//     GALLERY_PAGE(buttons) {
//         engine::Scene* scene = gallery.newScene();
//         scene->addChild(...);
//         gallery.shot("normal");          // writes buttons_normal.png
//         gallery.runFrames(12);
//         gallery.shot("after_flash");
//     }
//
// With a window (`--window`), every shot is drawn on the GPU too and held to the offscreen
// picture; a shot that does not look the same counts as a failure.
//
// Pages of whole screens register with GALLERY_SCREEN instead. They follow the window shape
// chosen with `--size` (the design area the game picks for it), and in the layout check
// (`--check-layout`) their shots are not drawn but checked for nodes off the visible area,
// labels wider than their boxes and labels on top of each other. A shot caught in the middle of
// a movement (`shotInMotion`) is not checked.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "LayoutCheck.h"
#include "engine/scene/Scene.h"

namespace engine {
class OffscreenRenderer;
class Window;
}  // namespace engine

class Gallery {
public:
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 640;

    explicit Gallery(std::string folder) : m_folder(std::move(folder)) {}
    // Not owned; null draws offscreen only.
    void setWindow(engine::Window* window) { m_window = window; }
    // The window the screens are shown in; without one a 16:9 television of 1280 x 720.
    void setScreenFrame(const engine::Size& frame) { m_screenFrame = frame; }
    // Shots are checked instead of drawn, the pictures' lettering held to `baked`.
    void checkLayoutInstead(layout_check::BakedCaptions baked) {
        m_checkingLayout = true;
        m_bakedCaptions = std::move(baked);
    }
    bool isCheckingLayout() const { return m_checkingLayout; }

    // A fresh running scene on the 960 x 640 design area; the page's previous scene goes.
    engine::Scene* newScene();
    // Game time moves only through these (fixed 1/60 s frames).
    void runFrames(int frames);
    void runFor(float seconds);
    // Writes <folder>/<page>_<state>.png of the running scene as it stands, or checks its layout.
    void shot(const std::string& state);
    // A shot of something on its way: drawn, never checked.
    void shotInMotion(const std::string& state);
    // The screens' window and the design area the game chooses for it.
    void useScreenShape();
    // One of the built sprite sheets, e.g. "ui/slotsmachine.plist".
    static bool loadSheet(const std::string& plist);

    void beginPage(const std::string& page);
    int shotCount() const { return m_shots; }
    int failureCount() const { return m_failures; }
    // What the layout check found, by page and state.
    const std::map<std::string, std::vector<std::string>>& layoutFaults() const { return m_layoutFaults; }

private:
    void compareWithWindow(const engine::OffscreenRenderer& offscreen, const std::string& path);

    std::string m_folder;
    std::string m_page;
    engine::Window* m_window = nullptr;
    std::optional<engine::Size> m_screenFrame;
    bool m_checkingLayout = false;
    layout_check::BakedCaptions m_bakedCaptions;
    std::map<std::string, std::vector<std::string>> m_layoutFaults;
    int m_shots = 0;
    int m_failures = 0;
};

using GalleryPage = void (*)(Gallery& gallery);
// Pages run in the order of their names.
bool registerGalleryPage(const char* name, GalleryPage page, bool wholeScreen);

#define GALLERY_PAGE_OF_KIND(name, wholeScreen)                                                       \
    static void galleryPage_##name(Gallery& gallery);                                                 \
    [[maybe_unused]] static const bool galleryPageRegistered_##name =                                 \
        registerGalleryPage(#name, galleryPage_##name, wholeScreen);                                  \
    static void galleryPage_##name(Gallery& gallery)
#define GALLERY_PAGE(name) GALLERY_PAGE_OF_KIND(name, false)
#define GALLERY_SCREEN(name) GALLERY_PAGE_OF_KIND(name, true)
