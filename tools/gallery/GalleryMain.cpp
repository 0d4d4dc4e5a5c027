// gallery [FOLDER] [--page NAME]... [--window] [--size WxH] [--check-layout]: draws every
// registered page (or the named ones) into FOLDER; with --window every shot is drawn on the GPU
// too and compared; --size shows the screens in a window of that shape. --check-layout draws
// nothing: it checks the layout of every screen's shots at every window shape of the design
// table (or the one --size names), prints a table of what it found and fails if anything.
#include <cstdio>
#include <iterator>
#include <optional>
#include <vector>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "Data/BuildSettings.h"
#include "Gallery.h"
#include "Scene/GameApplication.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"
#include "engine/director/Director.h"
#include "engine/graphics/ArchiveKey.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/graphics/TextureCache.h"
#include "engine/platform/Window.h"

struct RegisteredPage {
    GalleryPage page;
    bool wholeScreen;
};

std::map<std::string, RegisteredPage>& galleryPages() {
    static std::map<std::string, RegisteredPage> pages;
    return pages;
}

bool registerGalleryPage(const char* name, GalleryPage page, bool wholeScreen) {
    galleryPages()[name] = {page, wholeScreen};
    return true;
}

namespace {

// A window of each shape the design table tells apart: 16:9 and wider, 16:10, 3:2, 4:3, 5:4, square.
const engine::Size kCheckedFrames[] = {{1136, 640}, {1280, 800}, {960, 640}, {1024, 768}, {1280, 1024}, {1024, 1024}};

std::optional<engine::Size> parseSize(const std::string& text) {
    int width = 0;
    int height = 0;
    char x = 0;
    if (std::sscanf(text.c_str(), "%d%c%d", &width, &x, &height) != 3 || x != 'x' || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    return engine::Size(static_cast<float>(width), static_cast<float>(height));
}

std::string sizeName(const engine::Size& size) {
    char text[32];
    std::snprintf(text, sizeof text, "%gx%g", size.width, size.height);
    return text;
}

// Runs the chosen pages; with `screensOnly` the whole-screen ones alone.
void runPages(Gallery& gallery, const std::set<std::string>& chosen, bool screensOnly) {
    for (const auto& [name, registered] : galleryPages()) {
        if ((!chosen.empty() && !chosen.contains(name)) || (screensOnly && !registered.wholeScreen)) {
            continue;
        }
        gallery.beginPage(name);
        registered.page(gallery);
    }
}

// Screens down, design sizes across: how many faults each shows; then every fault. True when none.
bool reportLayout(const std::vector<std::pair<engine::Size, std::map<std::string, std::vector<std::string>>>>& runs) {
    std::set<std::string> screens;
    for (const auto& [frame, faults] : runs) {
        for (const auto& [screen, found] : faults) {
            screens.insert(screen);
        }
    }
    std::printf("%-40s", "layout check: screen \\ design size");
    for (const auto& [frame, faults] : runs) {
        std::printf(" %11s", sizeName(GameApplication::designSizeFor(frame)).c_str());
    }
    std::printf("\n");
    int total = 0;
    for (const std::string& screen : screens) {
        std::printf("%-40s", screen.c_str());
        for (const auto& [frame, faults] : runs) {
            const auto found = faults.find(screen);
            const std::size_t count = found == faults.end() ? 0 : found->second.size();
            total += static_cast<int>(count);
            std::printf(" %11zu", count);
        }
        std::printf("\n");
    }
    for (const auto& [frame, faults] : runs) {
        for (const auto& [screen, found] : faults) {
            for (const std::string& fault : found) {
                std::printf("%s %s: %s\n", sizeName(GameApplication::designSizeFor(frame)).c_str(), screen.c_str(), fault.c_str());
            }
        }
    }
    std::printf("layout check: %d faults in %zu screens at %zu design sizes\n", total, screens.size(), runs.size());
    return total == 0;
}

std::string assetDirectory() {
    // An unset or an empty variable falls through to the path compiled in.
    if (const char* dir = std::getenv("LANTERNA_ASSET_DIR"); dir && *dir) {
        return dir;
    }
    return LANTERNA_GALLERY_ASSETS;
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = LANTERNA_GALLERY_OUTPUT;
    std::set<std::string> chosen;
    bool onGpuToo = false;
    bool checkLayout = false;
    std::optional<engine::Size> screenFrame;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--page" && i + 1 < argc) {
            chosen.insert(argv[++i]);
        } else if (argument == "--window") {
            onGpuToo = true;
        } else if (argument == "--check-layout") {
            checkLayout = true;
        } else if (argument == "--size" && i + 1 < argc && parseSize(argv[i + 1])) {
            screenFrame = parseSize(argv[++i]);
        } else if (argument == "--help" || argument.starts_with("-")) {
            std::printf("usage: gallery [FOLDER] [--page NAME]... [--window] [--size WxH] [--check-layout]\npages:");
            for (const auto& [name, page] : galleryPages()) {
                std::printf(" %s", name.c_str());
            }
            std::printf("\n");
            return argument == "--help" ? 0 : 2;
        } else {
            folder = argument;
        }
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The pages' own files (avatar cache, settings) stay inside the output folder.
    const std::string data = (std::filesystem::path(folder) / "data").string() + "/";
    std::filesystem::create_directories(data, error);
    engine::FileUtils::shared().setWritablePath(data);
    engine::SettingsStore::shared().open(data + engine::SettingsStore::kFileName);
    engine::FileUtils::shared().setSearchPaths({assetDirectory() + "/"});
    if (const auto key = engine::parseArchiveKey(BuildSettings::textureKey())) {
        engine::SpriteFrameCache::shared().setArchiveKey(*key);
    }

    if (checkLayout) {
        std::vector<std::pair<engine::Size, std::map<std::string, std::vector<std::string>>>> runs;
        std::vector<engine::Size> frames(std::begin(kCheckedFrames), std::end(kCheckedFrames));
        if (screenFrame) {
            frames = {*screenFrame};
        }
        const layout_check::BakedCaptions baked = layout_check::readBakedCaptions(assetDirectory());
        for (const engine::Size& frame : frames) {
            Gallery gallery(folder);
            gallery.checkLayoutInstead(baked);
            gallery.setScreenFrame(frame);
            runPages(gallery, chosen, true);
            runs.emplace_back(frame, gallery.layoutFaults());
        }
        engine::Director::shared().reset();
        return reportLayout(runs) ? 0 : 1;
    }

    Gallery gallery(folder);
    if (screenFrame) {
        gallery.setScreenFrame(*screenFrame);
    }
    std::unique_ptr<engine::Window> window;
    if (onGpuToo) {
        window = engine::Window::open({.title = "gallery", .width = Gallery::kWidth, .height = Gallery::kHeight, .vsync = false});
        if (!window || !window->drawsOnGpu()) {
            std::fprintf(stderr, "gallery: --window needs a display with an accelerated renderer\n");
            return 2;
        }
        gallery.setWindow(window.get());
    }
    runPages(gallery, chosen, false);
    engine::Director::shared().reset();
    window.reset();
    std::printf("gallery: %d pictures in %s\n", gallery.shotCount(), folder.c_str());
    return gallery.failureCount() == 0 && gallery.shotCount() > 0 ? 0 : 1;
}
