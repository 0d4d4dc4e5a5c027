// gallery [FOLDER] [--page NAME]... [--window]: draws every registered page (or the named ones)
// into FOLDER; with --window every shot is drawn on the GPU too and compared.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "Data/BuildSettings.h"
#include "Gallery.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"
#include "engine/director/Director.h"
#include "engine/graphics/ArchiveKey.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/graphics/TextureCache.h"
#include "engine/platform/Window.h"

// Keeps the page registry, reads the command line and runs the chosen pages one after another.
// Pages enter the map during static initialisation, before main; the function-local static is
// built on first use, so it exists whichever source file registers first. main sets the writable
// folder, settings, search path and archive key before the first page runs, because these are
// shared objects that pages rely on. A single Gallery goes through the pages, and its two counts
// decide the exit code.
std::map<std::string, GalleryPage>& galleryPages() {
    static std::map<std::string, GalleryPage> pages;
    return pages;
}

// The returned true only gives GALLERY_PAGE's static constant something to be initialised with. If
// two source files register the same name, the later one replaces the earlier without a message.
bool registerGalleryPage(const char* name, GalleryPage page) {
    galleryPages()[name] = page;
    return true;
}

namespace {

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
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // A trailing --page with no name after it fails this test and ends in the usage branch,
        // with exit code 2.
        if (argument == "--page" && i + 1 < argc) {
            chosen.insert(argv[++i]);
        } else if (argument == "--window") {
            onGpuToo = true;
        } else if (argument == "--help" || argument.starts_with("-")) {
            std::printf("usage: gallery [FOLDER] [--page NAME]... [--window]\npages:");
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

    Gallery gallery(folder);
    std::unique_ptr<engine::Window> window;
    if (onGpuToo) {
        window = engine::Window::open({.title = "gallery", .width = Gallery::kWidth, .height = Gallery::kHeight, .vsync = false});
        if (!window || !window->drawsOnGpu()) {
            std::fprintf(stderr, "gallery: --window needs a display with an accelerated renderer\n");
            return 2;
        }
        // The gallery keeps this pointer without owning it, so the window has to outlive the last
        // page.
        gallery.setWindow(window.get());
    }
    for (const auto& [name, page] : galleryPages()) {
        if (!chosen.empty() && !chosen.contains(name)) {
            continue;
        }
        gallery.beginPage(name);
        page(gallery);
    }
    engine::Director::shared().reset();
    window.reset();
    std::printf("gallery: %d pictures in %s\n", gallery.shotCount(), folder.c_str());
    // A run without a picture fails too: --page with an unknown name matches nothing, leaves
    // shotCount at 0 and returns 1.
    return gallery.failureCount() == 0 && gallery.shotCount() > 0 ? 0 : 1;
}
