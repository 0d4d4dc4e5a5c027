// Text set from the glyph cache against SDL_ttf setting the same text, for every font the game
// ships: line sizes, every coverage pixel of a line, and whole label pictures (boxes, alignment,
// shadows) from a font with the cache against the same font without it. The shadow itself
// against a plain, slow rendition of the blur the pictures were first made with.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/graphics/CoveragePlane.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/FontCache.h"
#include "engine/graphics/GlyphCache.h"
#include "engine/graphics/TextPainter.h"
#include "engine/render/Surface.h"

using namespace engine;

namespace {

const char* const kShippedFonts[] = {"fonts/HIGHSPEED.ttf", "fonts/Bebas_Neue.ttf", "Arial", "Arial-BoldMT"};
// The counters' own face has digits and marks only.
const char* const kCounterFonts[] = {"fonts/HIGHSPEED.ttf", "fonts/LedDigits.ttf", "fonts/Bebas_Neue.ttf", "Arial",
                                     "Arial-BoldMT"};
const int kSizes[] = {12, 18, 24, 36, 60};

// What placeLine must do with a text: Cache means it returns a line, SdlTtf means it returns null
// and leaves the text to SDL_ttf, and Either accepts both. A line that is returned gets compared
// in all three cases.
enum class SetBy { Cache, SdlTtf, Either };

struct TextCase {
    const char* text;
    SetBy setBy;
};

// The texts marked Cache hold only printable ASCII, with kerning pairs, runs of spaces and
// punctuation among them. Those marked SdlTtf contain a tab or bytes beyond ASCII, which the cache
// has to refuse.
const TextCase kTexts[] = {
    {"1,234,567,890,12", SetBy::Cache},
    {"0", SetBy::Cache},
    {"9.999.999", SetBy::Cache},
    {"$1,250.00", SetBy::Cache},
    {"00:59:07", SetBy::Cache},
    {"Ends in 23:59:59", SetBy::Cache},
    {"AV To Ty Wa LT", SetBy::Cache},
    {"AVATAR WAVE Tower", SetBy::Cache},
    {"  spaced  out  ", SetBy::Cache},
    {"Jackpot: 7,777,777 coins!", SetBy::Cache},
    {"x5 +100% (BONUS) #1 @home", SetBy::Cache},
    {"{[<'quoted' \"text\">]} ~^`_|\\/;?&*=", SetBy::Cache},
    {"office fluffy", SetBy::Either},  // ligatures where a font has them by default
    {"Caf\xc3\xa9 \xe2\x82\xac 5", SetBy::SdlTtf},
    {"tab\tstop", SetBy::SdlTtf},
};

class GlyphCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* assets = std::getenv("LANTERNA_ASSET_DIR")) {
            FileUtils::shared().addSearchPath(assets);
        }
    }
};

// The result is packed without the surface's row padding, so it can be compared directly with a
// plane whose stride equals its width.
std::vector<uint8_t> alphaOf(const SDL_Surface& surface) {
    std::vector<uint8_t> alpha(static_cast<std::size_t>(surface.w) * surface.h);
    for (int y = 0; y < surface.h; ++y) {
        for (int x = 0; x < surface.w; ++x) {
            alpha[static_cast<std::size_t>(y) * surface.w + x] = readPixel(surface, x, y).a;
        }
    }
    return alpha;
}

// Pixels compared whole; fully clear ones keep no colour worth comparing.
int differingPixels(const SDL_Surface& got, const SDL_Surface& want) {
    if (got.w != want.w || got.h != want.h) {
        // A negative result can't be mistaken for a match by callers that expect 0, and it stands
        // apart from a count of wrong pixels.
        return -1;
    }
    int differing = 0;
    for (int y = 0; y < got.h; ++y) {
        for (int x = 0; x < got.w; ++x) {
            const Color4B a = readPixel(got, x, y), b = readPixel(want, x, y);
            // White at alpha 0 and black at alpha 0 count as equal, but alpha 0 against alpha 1
            // counts as a difference even when the colours agree.
            differing += !(a == b) && !(a.a == 0 && b.a == 0);
        }
    }
    return differing;
}

// Whether the cache set the line; when it did, its size and every coverage pixel against SDL_ttf's.
bool expectLineLikeSdlTtf(GlyphCache& cache, TTF_Font* ttf, const std::string& text, const std::string& where) {
    // Null is no failure here. The caller decides whether this text had to come from the cache.
    const PlacedLine* line = cache.placeLine(text);
    if (!line) {
        return false;
    }
    int width = 0, height = 0;
    EXPECT_EQ(TTF_SizeUTF8(ttf, text.c_str(), &width, &height), 0);
    EXPECT_EQ(line->width, width) << where;
    EXPECT_EQ(line->height, height) << where;
    const SurfacePtr shaped(TTF_RenderUTF8_Blended(ttf, text.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!shaped) {
        ADD_FAILURE() << where << ": SDL_ttf draws nothing";
        // The answer is still true, because the cache did set the line; the failure has already
        // been recorded.
        return true;
    }
    // The plane starts clear and takes each glyph at its placed position, clipped to the line's
    // own rectangle. What is compared is therefore coverage alone, without colour or blending.
    std::vector<uint8_t> drawn(static_cast<std::size_t>(line->width) * line->height, 0);
    const AlphaPlane plane{drawn.data(), line->width, line->height, line->width};
    for (const PlacedGlyph& glyph : line->glyphs) {
        const GlyphImage& image = *glyph.image;
        orCoverage(plane, {image.coverage.data(), image.width, image.rows, image.width}, glyph.x, glyph.y,
                   {0, 0, line->width, line->height});
    }
    const std::vector<uint8_t> expected = alphaOf(*shaped);
    EXPECT_TRUE(drawn == expected) << where << " differs from SDL_ttf's picture";
    return true;
}

// Opens a GlyphCache of its own for the test, beside the shared Font of the same file and size.
// Ascent and height are taken from the TTF_Font, so both sides measure the line alike. `ttf` is
// borrowed from the FontCache and callers don't close it; if the font can't be had, `ttf` and the
// result are both null.
std::unique_ptr<GlyphCache> openCache(const char* fontName, int size, TTF_Font*& ttf) {
    Font* font = FontCache::shared().font(fontName, size);
    ttf = font ? &font->ttf() : nullptr;
    return ttf ? GlyphCache::open(FontCache::shared().resolvePath(fontName), size, TTF_FontAscent(ttf), TTF_FontHeight(ttf)) : nullptr;
}

TEST_F(GlyphCacheTest, LinesMatchSdlTtfPixelForPixel) {
    for (const char* fontName : kShippedFonts) {
        for (const int size : kSizes) {
            TTF_Font* ttf = nullptr;
            const auto cache = openCache(fontName, size, ttf);
            ASSERT_TRUE(cache) << fontName;
            for (const TextCase& c : kTexts) {
                const std::string where = std::string(fontName) + " " + std::to_string(size) + " \"" + c.text + "\"";
                const bool cached = expectLineLikeSdlTtf(*cache, ttf, c.text, where);
                // This checks only who set the line. The pixels were already compared inside
                // expectLineLikeSdlTtf, for Either texts too.
                if (c.setBy != SetBy::Either) {
                    EXPECT_EQ(cached, c.setBy == SetBy::Cache) << where;
                }
            }
        }
    }
}

// Counters and clocks: every run of three of their characters, where kerning of one pair could
// change the next.
TEST_F(GlyphCacheTest, EveryThreeCounterCharactersMatchSdlTtf) {
    const std::string alphabet = "0123456789,.: ";
    for (const char* fontName : kCounterFonts) {
        for (const int size : {18, 36}) {
            TTF_Font* ttf = nullptr;
            const auto cache = openCache(fontName, size, ttf);
            ASSERT_TRUE(cache) << fontName;
            for (const char a : alphabet) {
                for (const char b : alphabet) {
                    for (const char c : alphabet) {
                        const std::string text{a, b, c};
                        const std::string where = std::string(fontName) + " " + std::to_string(size) + " \"" + text + "\"";
                        ASSERT_TRUE(expectLineLikeSdlTtf(*cache, ttf, text, where)) << where << " is not set from the cache";
                    }
                }
            }
        }
    }
}

struct PictureCase {
    const char* text;
    float size;
    Size box;
    TextHAlignment horizontal;
    TextVAlignment vertical;
};

// The boxes cover four situations: both sides zero (twice), width alone, width and height, and
// height alone. The texts add a line break, a sentence wider than its box and an empty line
// between two full ones.
const PictureCase kPictures[] = {
    {"1,234,567,890,12", 36, {}, TextHAlignment::Left, TextVAlignment::Top},
    {"Ends in 00:59:07", 20, {}, TextHAlignment::Left, TextVAlignment::Top},
    {"WIN\nBIG WIN 125,000", 30, {220, 0}, TextHAlignment::Center, TextVAlignment::Top},
    {"Collect your 500 free coins now", 18, {150, 120}, TextHAlignment::Right, TextVAlignment::Bottom},
    {"Level 12\n\n7,500 XP", 24, {0, 100}, TextHAlignment::Left, TextVAlignment::Center},
};

// The first entry is a default TextShadow. The others vary the direction of the offset and the
// blur, where blur 0 gives a one-pixel box that leaves the coverage unchanged.
const TextShadow kShadows[] = {
    {},
    {true, {2, -2}, 0.75f, 2},
    {true, {-3, 4}, 0.5f, 0},
    {true, {0, -3}, 0.9f, 5},
    {true, {6, 1}, 1.0f, 1},
};

TEST_F(GlyphCacheTest, LabelPicturesMatchThoseSetBySdlTtfAlone) {
    for (const char* fontName : kShippedFonts) {
        for (const PictureCase& c : kPictures) {
            // The picture sizes are whole numbers, so the cast loses nothing and both fonts open
            // at the size given in the style.
            const int size = static_cast<int>(c.size);
            Font* cached = FontCache::shared().font(fontName, size);
            ASSERT_TRUE(cached);
            TTF_Font* ttf = TTF_OpenFont(FontCache::shared().resolvePath(fontName).c_str(), size);
            ASSERT_TRUE(ttf);
            // The null takes the place of the glyph cache, so this font has SDL_ttf set every
            // line. It has a TTF_Font of its own and shares no state with the cached one.
            Font shapedOnly(ttf, nullptr);
            for (const TextShadow& shadow : kShadows) {
                TextStyle style;
                style.fontName = fontName;
                style.fontSize = c.size;
                style.dimensions = c.box;
                style.horizontal = c.horizontal;
                style.vertical = c.vertical;
                style.shadow = shadow;
                // Each font makes its own layout, so a width that differed by one pixel would show
                // up in the line breaks or lineWidths before any picture is compared.
                const TextLayout fast = layoutText(*cached, c.text, style);
                const TextLayout slow = layoutText(shapedOnly, c.text, style);
                EXPECT_EQ(fast.lines, slow.lines);
                EXPECT_EQ(fast.lineWidths, slow.lineWidths);
                const RenderedText got = renderText(*cached, fast, style);
                const RenderedText want = renderText(shapedOnly, slow, style);
                ASSERT_TRUE(got.surface && want.surface) << fontName << " \"" << c.text << "\"";
                // Compared on its own because two pictures can agree in every pixel and still have
                // different origins.
                EXPECT_EQ(got.origin, want.origin);
                EXPECT_EQ(differingPixels(*got.surface, *want.surface), 0)
                    << fontName << " \"" << c.text << "\" shadow blur " << shadow.blur;
            }
        }
    }
}

// The first way of making a shadowed picture, kept plain: SDL_ttf's line, its coverage moved
// into a clear plane, box-blurred across then down (clipped, divided by the whole box, truncated
// after each pass), scaled by the opacity, and the text composited over it.
SurfacePtr shadowedLikeBefore(const SDL_Surface& text, const TextShadow& shadow) {
    // A fractional blur is rounded up: 4.5 gives radius 5 and a box of 11.
    const int radius = static_cast<int>(std::ceil(shadow.blur));
    const int dx = static_cast<int>(std::lround(shadow.offset.x)), dy = static_cast<int>(std::lround(shadow.offset.y));
    // The margins make room for the moved shadow plus its blur. Offset (2, -2) with blur 2 gives
    // left 2, right 4, top 2 and bottom 4, so the canvas is 6 pixels wider and 6 taller than the
    // text.
    const int left = std::max(0, -dx) + radius, right = std::max(0, dx) + radius;
    const int top = std::max(0, dy) + radius, bottom = std::max(0, -dy) + radius;
    const int width = text.w + left + right, height = text.h + top + bottom;
    std::vector<int> plane(static_cast<std::size_t>(width) * height, 0);
    const auto at = [&](std::vector<int>& p, int x, int y) -> int& { return p[static_cast<std::size_t>(y) * width + x]; };
    for (int y = 0; y < text.h; ++y) {
        for (int x = 0; x < text.w; ++x) {
            // Positive y offsets point up while rows count down, hence the minus. In the (2, -2)
            // example the text starts at (2, 2) and its shadow at (4, 4). Shadow pixels stay at
            // least `radius` away from each edge, so the index can't leave the plane.
            at(plane, x + left + dx, y + top - dy) = readPixel(text, x, y).a;
        }
    }
    const int box = 2 * radius + 1;
    // The sums have to read unblurred values, so the results go into a second plane. Writing them
    // back into `plane` would feed blurred pixels into the next sum.
    std::vector<int> across = plane;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int sum = 0;
            for (int k = std::max(0, x - radius); k <= std::min(width - 1, x + radius); ++k) {
                sum += at(plane, k, y);
            }
            // The truncation here shows in the final result. With a box of 5, row sums of 4, 4, 4,
            // 4 and 9 become 0, 0, 0, 0 and 1, and the downward pass gives 1 / 5 = 0, where a
            // single division of 25 by 25 would give 1.
            at(across, x, y) = sum / box;
        }
    }
    SurfacePtr canvas = createSurface(width, height);
    // Opacity is scaled to 256 so that the shift by 8 keeps full coverage intact: 255 * 256 >> 8
    // is 255. At 0.75 the scale is 192, and a blurred value of 51 becomes 38.
    const int alphaScale = static_cast<int>(std::clamp(shadow.opacity, 0.0f, 1.0f) * 256.0f);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int sum = 0;
            for (int k = std::max(0, y - radius); k <= std::min(height - 1, y + radius); ++k) {
                sum += at(across, x, k);
            }
            auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(canvas->pixels) + y * canvas->pitch);
            // Only the top byte, the alpha, is set. The colour bits stay zero, so the shadow is
            // black.
            row[x] = static_cast<Uint32>((sum / box * alphaScale) >> 8) << 24;
        }
    }
    compositeOver(*canvas, text, left, top, 1.0f);
    return canvas;
}

TEST_F(GlyphCacheTest, ShadowsMatchThePlainBoxBlur) {
    // These add a shadow straight behind the text, a wide blur of 9 and the fractional 4.5 to the
    // kinds tried in kShadows.
    const TextShadow shadows[] = {
        {true, {2, -2}, 0.75f, 2}, {true, {-3, 4}, 0.5f, 0}, {true, {0, 0}, 1.0f, 1},
        {true, {1, -1}, 1.0f, 3},  {true, {5, 7}, 0.3f, 9},   {true, {-8, -2}, 0.6f, 4.5f},
    };
    for (const char* fontName : kShippedFonts) {
        Font* font = FontCache::shared().font(fontName, 30);
        ASSERT_TRUE(font);
        for (const char* text : {"1,234,567,890,12", "Wg0:"}) {
            // The line as the label crops it to the font's height.
            const SurfacePtr line(TTF_RenderUTF8_Blended(&font->ttf(), text, SDL_Color{255, 255, 255, 255}));
            ASSERT_TRUE(line);
            // The plain blur must start from a picture of the same height as the label's line, or
            // its margins and edge sums would differ from the start.
            const SurfacePtr cropped = createSurface(line->w, font->height());
            compositeOver(*cropped, *line, 0, 0, 1.0f);
            for (const TextShadow& shadow : shadows) {
                TextStyle style;
                style.shadow = shadow;
                const RenderedText got = renderText(*font, layoutText(*font, text, style), style);
                // The expected picture is built from SDL_ttf's line alone, so an error in the
                // glyph cache shows here as well as one in the blur.
                const SurfacePtr want = shadowedLikeBefore(*cropped, shadow);
                ASSERT_TRUE(got.surface);
                EXPECT_EQ(differingPixels(*got.surface, *want), 0) << fontName << " \"" << text << "\" blur " << shadow.blur;
            }
        }
    }
}

TEST_F(GlyphCacheTest, BoxQuotientsAreExact) {
    // Boxes are 2 * radius + 1 wide and therefore odd, which is why the loop steps by 2. The
    // largest possible sum is a box full of 255s.
    for (int box = 1; box <= BoxDivisor::kWidest; box += 2) {
        const BoxDivisor divide(box);
        for (uint32_t sum = 0; sum <= 255u * static_cast<uint32_t>(box); ++sum) {
            ASSERT_EQ(divide.any(sum), sum / static_cast<uint32_t>(box)) << sum << " / " << box;
            if (divide.isSmall()) {
                // small() takes a 16-bit sum, so it is tried only where isSmall() allows it. The
                // widest box whose full sum still fits is 257, as 255 * 257 = 65535.
                ASSERT_EQ(divide.small(static_cast<uint16_t>(sum)), sum / static_cast<uint32_t>(box)) << sum << " / " << box;
            }
        }
    }
}

}  // namespace
