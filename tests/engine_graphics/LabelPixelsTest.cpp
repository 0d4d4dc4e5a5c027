// Label pictures against the pictures this engine made before label rasterising was sped up:
// every pixel of every case, shadows and boxes included. Run with LANTERNA_WRITE_LABELS=1 to
// write the reference pictures anew (only after a deliberate change of how labels look).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/base/FileUtils.h"
#include "engine/graphics/Label.h"
#include "engine/render/Surface.h"

using namespace engine;

namespace {

// One label to draw and compare. The three shadow values are read only when shadow is true, and a
// zero in box leaves that direction without a fixed size.
struct LabelCase {
    const char* name;
    const char* text;
    const char* font;
    float size;
    Size box;
    TextHAlignment horizontal;
    TextVAlignment vertical;
    bool shadow;
    Vec2 shadowOffset;
    float shadowOpacity;
    float shadowBlur;
};

// Each name serves twice, as the file name of the reference picture and as the suffix of the test
// name. It therefore has to be unique and made of letters, digits and underscores, which is what
// googletest accepts.
const LabelCase kCases[] = {
    {"count_up_plain", "1,234,567,890,12", "fonts/HIGHSPEED.ttf", 36, {}, TextHAlignment::Left, TextVAlignment::Top, false, {}, 0, 0},
    {"count_up_shadow", "1,234,567,890,12", "fonts/HIGHSPEED.ttf", 36, {}, TextHAlignment::Left, TextVAlignment::Top, true, {2, -2}, 0.75f, 2},
    {"clock_hard_shadow", "Ends in 00:59:07", "Arial", 24, {}, TextHAlignment::Left, TextVAlignment::Top, true, {-3, 4}, 0.5f, 0},
    {"two_lines_centred", "WIN\nBIG WIN 125,000", "fonts/Bebas_Neue.ttf", 30, {220, 0}, TextHAlignment::Center, TextVAlignment::Top, true, {1, -1}, 1.0f, 3},
    {"wrapped_right_bottom", "Collect your free coins now", "Arial", 20, {150, 120}, TextHAlignment::Right, TextVAlignment::Bottom, false, {}, 0, 0},
    {"ticker_soft_shadow", "Lucky7 won 2,500,000 on Fruit", "Arial", 18, {}, TextHAlignment::Left, TextVAlignment::Center, true, {0, -3}, 0.9f, 5},
};

// Without LANTERNA_SOURCE_DIR the path is relative to the working directory, so the tests then
// have to be started from the source root.
std::string referencePath(const LabelCase& c) {
    return std::string(std::getenv("LANTERNA_SOURCE_DIR") ? std::getenv("LANTERNA_SOURCE_DIR") : ".") +
           "/tests/engine_graphics/labels/" + c.name + ".png";
}

class LabelPixelsTest : public ::testing::TestWithParam<LabelCase> {
protected:
    void SetUp() override {
        if (const char* assets = std::getenv("LANTERNA_ASSET_DIR")) {
            FileUtils::shared().addSearchPath(assets);
        }
    }
    // Label::create hands out labels owned by the autorelease pool; draining here keeps one case's
    // labels from living on into the next.
    void TearDown() override { AutoreleasePool::shared().drain(); }
};

TEST_P(LabelPixelsTest, MatchesTheReferencePicture) {
    const LabelCase& c = GetParam();
    const RefPtr<Label> label(Label::create(c.text, c.font, c.size, c.box, c.horizontal, c.vertical));
    if (c.shadow) {
        label->enableShadow(c.shadowOffset, c.shadowOpacity, c.shadowBlur);
    }
    // A label that changed text before drawing draws the same as a new one.
    label->setString("0");
    // Asking for the texture forces the picture of "0" to be made. Without this call the label
    // would go from one text to the other with nothing drawn in between, and the redraw would not
    // be tested.
    ASSERT_TRUE(label->getTexture());
    label->setString(c.text);
    Texture* texture = label->getTexture();
    ASSERT_TRUE(texture);
    const SDL_Surface& drawn = texture->surface();
    // In writing mode the test carries on and compares against the file it has just saved, which
    // also checks that the picture survives the trip through PNG.
    if (std::getenv("LANTERNA_WRITE_LABELS")) {
        ASSERT_EQ(IMG_SavePNG(const_cast<SDL_Surface*>(&drawn), referencePath(c).c_str()), 0);
    }
    const auto bytes = FileUtils::shared().readBytes(referencePath(c));
    ASSERT_TRUE(bytes) << referencePath(c);
    std::string error;
    const SurfacePtr expected = decodeImage(*bytes, error);
    ASSERT_TRUE(expected) << error;
    // The sizes must agree before the loops start, because they run over the drawn picture's
    // bounds and read the reference at the same coordinates.
    ASSERT_EQ(drawn.w, expected->w);
    ASSERT_EQ(drawn.h, expected->h);
    int differing = 0;
    for (int y = 0; y < drawn.h; ++y) {
        for (int x = 0; x < drawn.w; ++x) {
            const Color4B want = readPixel(*expected, x, y);
            const Color4B got = readPixel(drawn, x, y);
            // Fully clear pixels keep no colour worth comparing.
            if (want.a == 0 && got.a == 0) {
                continue;
            }
            // The counter goes up for every mismatch, but only the first three are described. With
            // 500 wrong pixels the log gets three lines and the total from the check after the
            // loops.
            if (!(want == got) && ++differing <= 3) {
                ADD_FAILURE() << c.name << " differs at " << x << "," << y << ": " << int(got.r) << "," << int(got.g) << ","
                              << int(got.b) << "," << int(got.a) << " instead of " << int(want.r) << "," << int(want.g) << ","
                              << int(want.b) << "," << int(want.a);
            }
        }
    }
    EXPECT_EQ(differing, 0) << c.name;
}

// A label whose text changes frame after frame draws its picture anew in place, redoing only
// what changed: each picture must be the one a new label with that text makes.
TEST_P(LabelPixelsTest, PicturesDrawnAgainInPlaceMatchNewOnes) {
    const LabelCase& c = GetParam();
    // The label returned is owned by the pool alone, so it and its texture may be used only until
    // the next drain.
    const auto make = [&](const std::string& text) {
        Label* label = Label::create(text, c.font, c.size, c.box, c.horizontal, c.vertical);
        if (c.shadow) {
            label->enableShadow(c.shadowOffset, c.shadowOpacity, c.shadowBlur);
        }
        return label;
    };
    // Neighbouring texts differ in chosen ways: 1,234,567 to 1,234,568 changes the last character,
    // 1,235,000 to 9,235,000 the first, and 1,111,11 is one character shorter than the text before
    // it.
    const char* const texts[] = {"1,234,567", "1,234,568", "1,234,599", "1,235,000", "9,235,000", "1,111,111", "1,111,11",
                                 "00:59:07",  "00:59:06",  "01:00:00",  "Ends in 1", "Ends at 9", "Ends at 99", "AVAVAVAV"};
    // This label has to be held by a reference, since the pool is drained at the end of each pass.
    const RefPtr<Label> label(make(texts[0]));
    const Texture* previous = nullptr;
    int inPlace = 0;
    for (const char* text : texts) {
        label->setString(text);
        const Texture* texture = label->getTexture();
        ASSERT_TRUE(texture);
        // Counts the passes that got the same texture object back. The first pass compares with
        // null and adds nothing; the old pointer is only compared, not followed.
        inPlace += texture == previous;
        previous = texture;
        const Texture* fresh = make(text)->getTexture();
        ASSERT_TRUE(fresh);
        ASSERT_EQ(texture->pixelsWide(), fresh->pixelsWide()) << text;
        ASSERT_EQ(texture->pixelsHigh(), fresh->pixelsHigh()) << text;
        int differing = 0;
        for (int y = 0; y < fresh->pixelsHigh(); ++y) {
            for (int x = 0; x < fresh->pixelsWide(); ++x) {
                differing += !(texture->pixelAt(x, y) == fresh->pixelAt(x, y));
            }
        }
        EXPECT_EQ(differing, 0) << c.name << " \"" << text << "\"";
        AutoreleasePool::shared().drain();  // as at the end of every frame
    }
    // If each text had produced a new texture, the pixel checks would pass without touching the
    // redraw in place, so at least one reuse is required.
    EXPECT_GT(inPlace, 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Labels, LabelPixelsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

}  // namespace
