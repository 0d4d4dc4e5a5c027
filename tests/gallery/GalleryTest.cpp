// The gallery runs to its end and every picture it writes holds a drawn screen, not a blank one.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Surface.h"

namespace {

// Runs the gallery program as a separate process into a fresh temporary folder, then decodes every
// PNG it left there and counts the colours in it.
TEST(GalleryTest, EveryPictureIsWrittenAndShowsSomething) {
    std::string pattern = (std::filesystem::temp_directory_path() / "lanterna-gallery-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    const std::filesystem::path folder = pattern;
    const std::string command = std::string(LANTERNA_GALLERY_BINARY) + " " + folder.string() + " > " +
                                (folder / "gallery.log").string() + " 2>&1";
    const int status = std::system(command.c_str());
    // The exit code means something only if the shell ended normally and was not killed by a
    // signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // The log lies in the same folder and is passed over here.
        if (entry.path().extension() != ".png") {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        ++pictures;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        std::string error;
        const engine::SurfacePtr surface = engine::decodeImage(bytes, error);
        ASSERT_TRUE(surface) << error;
        // The 960 x 640 design panel, or a 16:9 television for the scenes.
        const bool panel = surface->w == 960 && surface->h == 640;
        const bool television = surface->w == 1280 && surface->h == 720;
        EXPECT_TRUE(panel || television) << surface->w << " x " << surface->h;
        std::set<uint32_t> colours;
        // Every seventh pixel both ways is enough to judge: a 960 x 640 picture gives 138 x 92 =
        // 12,696 samples.
        for (int y = 0; y < surface->h; y += 7) {
            for (int x = 0; x < surface->w; x += 7) {
                const engine::Color4B c = engine::readPixel(*surface, x, y);
                // Packs red, green and blue into one number and leaves alpha out, so pixels that
                // differ only in alpha count as one colour.
                colours.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
            }
        }
        EXPECT_GE(colours.size(), 8u) << "the picture is (nearly) blank";
    }
    EXPECT_GE(pictures, 5);
    // A failed ASSERT returns before this line, so the pictures and the log then stay for a look.
    std::filesystem::remove_all(folder);
}

}  // namespace
