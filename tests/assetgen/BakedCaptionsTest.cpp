// The captions lettered into pictures are kept with each picture, at the size they came out,
// and a sprite sheet lists them beside its frame list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Canvas.h"
#include "SpriteSheet.h"
#include "Style.h"

namespace assetgen {
namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() : path(fs::temp_directory_path() / ("assetgen_captions_" + std::to_string(::getpid()))) {
        fs::remove_all(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

std::string readText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(BakedCaptions, APictureKeepsEachCaptionAtTheSizeItWasFittedAndScaledTo) {
    Canvas picture(300, 120);
    // Roomy: drawn at the size asked for.
    drawCaption(picture.cr(), whiteLettering(30), "SPIN", {0, 0, 300, 60});
    // A narrow box shrinks the letters to fit.
    drawCaption(picture.cr(), whiteLettering(30), "MACHINE", {0, 60, 30, 60});
    // Under a scale, the letters reach the picture at the scaled size.
    cairo_save(picture.cr());
    cairo_scale(picture.cr(), 0.5, 0.5);
    drawCaption(picture.cr(), whiteLettering(30), "BET", {0, 0, 300, 60});
    cairo_restore(picture.cr());
    // A symbol's letters are part of its shape, not read.
    drawFittedLetters(picture.cr(), whiteLettering(30), "BAR", {0, 0, 300, 60});

    const Canvas moved = std::move(picture);
    const std::vector<BakedCaption>& captions = moved.captions();
    ASSERT_EQ(captions.size(), 3u);
    EXPECT_EQ(captions[0].text, "SPIN");
    EXPECT_DOUBLE_EQ(captions[0].size, 30);
    EXPECT_EQ(captions[1].text, "MACHINE");
    EXPECT_LT(captions[1].size, 15);
    EXPECT_GT(captions[1].size, 5);
    EXPECT_EQ(captions[2].text, "BET");
    EXPECT_DOUBLE_EQ(captions[2].size, 15);
}

TEST(BakedCaptions, ASheetListsItsFramesCaptionsAndASheetWithoutNone) {
    const TempDir dir;
    const OutputDir out(dir.path);
    SpriteSheet lettered("ui/lettered");
    Canvas button(200, 80);
    drawCaption(button.cr(), whiteLettering(40), "OK", {0, 0, 200, 80});
    lettered.add("ok_btn.png", std::move(button));
    lettered.add("plain.png", Canvas(10, 10));
    lettered.write(out, nullptr);
    SpriteSheet plain("ui/plain");
    plain.add("dot.png", Canvas(4, 4));
    plain.write(out, nullptr);

    EXPECT_EQ(readText(dir.path / "ui/lettered.captions"), "ui/lettered.pvr.ccz\tok_btn.png\t40.0\tOK\n");
    EXPECT_FALSE(fs::exists(dir.path / "ui/plain.captions"));
    EXPECT_TRUE(fs::exists(dir.path / "ui/plain.plist"));
}

}  // namespace
}  // namespace assetgen
