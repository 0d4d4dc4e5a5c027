// The counters' LED face, drawn by the engine as the game draws it: every character it has is
// told apart from every other by a clear share of its pixels, at the sizes the counters use. The
// same measure run over the face the counters had before finds the pairs that merged there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/graphics/CoveragePlane.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/FontCache.h"

namespace {

using namespace engine;

const std::string kCharacters = "0123456789$,.:";
// Below this share of the inkier glyph's pixels two glyphs read as one from across a room.
constexpr double kClearShare = 0.12;

struct Glyph {
    char character;
    std::vector<bool> ink;  // coverage of at least half, on a plane shared by all glyphs
    int inkCount = 0;
};

std::vector<Glyph> drawGlyphs(const char* fontName, int size) {
    Font* font = FontCache::shared().font(fontName, size);
    if (!font) {
        ADD_FAILURE() << fontName << " does not open";
        return {};
    }
    int width = 0;
    int height = 0;
    for (const char c : kCharacters) {
        const LineSize line = font->measureLine(std::string(1, c));
        width = std::max(width, line.width);
        height = std::max(height, line.height);
    }
    std::vector<Glyph> glyphs;
    for (const char c : kCharacters) {
        std::vector<uint8_t> coverage(static_cast<std::size_t>(width) * height, 0);
        font->drawLine(std::string(1, c), {coverage.data(), width, height, width}, 0, 0);
        Glyph glyph{c, {}, 0};
        for (const uint8_t value : coverage) {
            glyph.ink.push_back(value >= 128);
            glyph.inkCount += value >= 128;
        }
        glyphs.push_back(std::move(glyph));
    }
    return glyphs;
}

// The pairs whose pictures differ in less than the clear share of the inkier one's pixels.
std::vector<std::string> mergingPairs(const char* fontName, int size) {
    const std::vector<Glyph> glyphs = drawGlyphs(fontName, size);
    std::vector<std::string> merging;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        EXPECT_GT(glyphs[i].inkCount, 0) << fontName << " draws nothing for " << glyphs[i].character;
        for (std::size_t j = i + 1; j < glyphs.size(); ++j) {
            int differing = 0;
            for (std::size_t p = 0; p < glyphs[i].ink.size(); ++p) {
                differing += glyphs[i].ink[p] != glyphs[j].ink[p];
            }
            const int inkier = std::max(glyphs[i].inkCount, glyphs[j].inkCount);
            if (differing < kClearShare * inkier) {
                merging.push_back(std::string{glyphs[i].character, glyphs[j].character});
            }
        }
    }
    return merging;
}

class LedFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* assets = std::getenv("LANTERNA_ASSET_DIR");
        ASSERT_NE(assets, nullptr) << "the built art is needed";
        FileUtils::shared().addSearchPath(std::string(assets) + "/");
    }
};

TEST_F(LedFontTest, EveryDigitSignAndMarkIsToldApartFromEveryOther) {
    for (const int size : {20, 24, 32, 48}) {
        EXPECT_EQ(mergingPairs("fonts/LedDigits.ttf", size), std::vector<std::string>{}) << "at " << size << " px";
    }
}

TEST_F(LedFontTest, TheMeasureFindsThePairsThatMergedInTheFormerFace) {
    // "99,690" read as "33,690" there.
    const std::vector<std::string> merging = mergingPairs("fonts/HIGHSPEED.ttf", 24);
    EXPECT_NE(std::find(merging.begin(), merging.end(), "39"), merging.end());
    EXPECT_NE(std::find(merging.begin(), merging.end(), ",."), merging.end());
}

}  // namespace
