// The arm64 gallery, run under emulation, draws what the build machine's gallery draws, page for
// page and pixel for pixel. SDL's software blending rounds a blended pixel differently on the two
// architectures (by up to 2 in a channel, more where blended layers stack up), so a few levels
// are allowed; a byte-order, alignment or char-signedness fault shows as far more. Pages whose
// picture follows the wall clock are left out: the scenes (their requests are refused on a real
// thread, their tournament clock is the device's) and the daily bonus (its prizes are random).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Surface.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBlendRounding = 8;
constexpr const char* kWallClockPages[] = {"scenes_", "dialog_daily_bonus_"};

bool followsWallClock(const std::string& name) {
    return std::any_of(std::begin(kWallClockPages), std::end(kWallClockPages),
                       [&](const char* page) { return name.rfind(page, 0) == 0; });
}

fs::path scratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "lanterna-gallery-across-XXXXXX").string();
    return mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

int runGallery(const std::string& program, const fs::path& folder) {
    fs::create_directories(folder);
    const std::string command = program + " " + folder.string() + " > " + (folder / "gallery.log").string() + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::set<std::string> pictureNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".png") {
            names.insert(entry.path().filename().string());
        }
    }
    return names;
}

engine::SurfacePtr readPicture(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::string error;
    engine::SurfacePtr surface = engine::decodeImage(bytes, error);
    EXPECT_TRUE(surface) << path << ": " << error;
    return surface;
}

struct PixelComparison {
    int differing = 0;      // pixels not exactly equal
    int beyondRounding = 0;  // pixels off by more than the blend rounding in some channel
    int largest = 0;         // the largest difference in any channel
};

PixelComparison comparePixels(const SDL_Surface& reference, const SDL_Surface& picture) {
    PixelComparison result;
    for (int y = 0; y < reference.h; ++y) {
        for (int x = 0; x < reference.w; ++x) {
            const engine::Color4B a = engine::readPixel(reference, x, y), b = engine::readPixel(picture, x, y);
            const int off = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
            result.differing += off > 0 ? 1 : 0;
            result.beyondRounding += off > kBlendRounding ? 1 : 0;
            result.largest = std::max(result.largest, off);
        }
    }
    return result;
}

TEST(GalleryAcrossBuildsTest, EveryPageMatchesTheBuildMachinesPixelForPixelUpToBlendRounding) {
    const fs::path folder = scratchFolder();
    ASSERT_FALSE(folder.empty());
    ASSERT_EQ(runGallery(LANTERNA_REFERENCE_GALLERY, folder / "reference"), 0) << LANTERNA_REFERENCE_GALLERY;
    ASSERT_EQ(runGallery(LANTERNA_GALLERY_BINARY, folder / "emulated"), 0);

    const std::set<std::string> names = pictureNames(folder / "reference");
    EXPECT_GE(names.size(), 5u);
    EXPECT_EQ(pictureNames(folder / "emulated"), names);
    int identical = 0, compared = 0, largest = 0;
    for (const std::string& name : names) {
        if (followsWallClock(name)) {
            continue;
        }
        SCOPED_TRACE(name);
        const engine::SurfacePtr reference = readPicture(folder / "reference" / name);
        const engine::SurfacePtr picture = readPicture(folder / "emulated" / name);
        ASSERT_TRUE(reference && picture);
        ASSERT_EQ(picture->w, reference->w);
        ASSERT_EQ(picture->h, reference->h);
        const PixelComparison comparison = comparePixels(*reference, *picture);
        EXPECT_EQ(comparison.beyondRounding, 0) << comparison.differing << " pixels differ, by up to " << comparison.largest;
        identical += comparison.differing == 0 ? 1 : 0;
        largest = std::max(largest, comparison.largest);
        ++compared;
    }
    EXPECT_GE(compared, 5);
    std::printf("%d of %d pages identical to the build machine's, the others off by up to %d\n", identical, compared, largest);
    fs::remove_all(folder);
}

}  // namespace
