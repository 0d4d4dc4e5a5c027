// Gallery pages drawn by the window's GPU renderer on an X server of its own (Xvfb, Mesa's
// OpenGL) look the same as their offscreen pictures: turned and scaled dialogs, the guide's
// spotlight, the store's lists, clipped labels and the full-screen displays.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "XvfbDisplay.h"

namespace {

TEST(GalleryOnGpuTest, PagesLookTheSameOnTheGpu) {
    testing_graphics::XvfbDisplay display;
    if (!display.isRunning()) {
        GTEST_SKIP() << "no X server for the GPU renderer: " << display.error();
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "lanterna-gallery-gpu-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    const std::filesystem::path folder = pattern;
    // Mesa keeps a few allocations till exit in a process of its own; the leak check of the GPU
    // path runs in the window renderer's suite, which can name them.
    std::string command = std::string("env -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 ") + LANTERNA_GALLERY_BINARY + " " + folder.string() + " --window";
    for (const char* page : {"dialog_entrances", "scenes_guide", "dialog_store", "clipping", "labels", "display_screen"}) {
        command += std::string(" --page ") + page;
    }
    command += " > " + (folder / "gallery.log").string() + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream file(folder / "gallery.log");
    std::stringstream log;
    log << file.rdbuf();
    const std::string text = log.str();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << text;
    std::size_t compared = 0;
    for (std::size_t at = text.find("on the GPU: mean difference"); at != std::string::npos;
         at = text.find("on the GPU: mean difference", at + 1)) {
        ++compared;
    }
    EXPECT_GE(compared, 20u) << text;
    EXPECT_EQ(text.find("does not look the same"), std::string::npos) << text;
    EXPECT_EQ(text.find("not drawn on the GPU"), std::string::npos) << text;
    std::filesystem::remove_all(folder);
}

}  // namespace
