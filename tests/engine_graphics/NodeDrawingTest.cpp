// Every node kind drawn into an offscreen frame and checked at sample pixels.
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "GraphicsFixtures.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Progress.h"
#include "engine/base/Log.h"
#include "engine/graphics/ColorLayer.h"
#include "engine/graphics/FontCache.h"
#include "engine/graphics/Label.h"
#include "engine/graphics/NinePatchSprite.h"
#include "engine/graphics/ProgressTimer.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/TextureCache.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Surface.h"

using namespace engine;
using namespace testing_graphics;

namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
// Also what an untouched pixel reads as, since the renderer clears to opaque black unless told
// otherwise.
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kClear{0, 0, 0, 0};

// Gives each test a folder for its pictures and a 100 x 100 frame. A test writes pictures, builds
// nodes, calls draw() and then reads single pixels with at().
class NodeDrawingTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The pool goes first so that the nodes let go of their textures before the cache does.
        // The cache must be emptied because tests reuse names for different pictures: square.png
        // is 30 x 30 white in one and 20 x 20 green in another.
        AutoreleasePool::shared().drain();
        TextureCache::shared().removeAllTextures();
    }

    // Goes through a real PNG file and the texture cache, so decoding is covered as well. The
    // cache looks the picture up by its name, not by the folder's full path.
    Texture* picture(const std::string& name, const Picture& pixels) {
        m_folder.write(name, encodePng(pixels));
        return TextureCache::shared().addImage(name);
    }

    // Nodes are drawn in list order, so later ones cover earlier ones. An empty list still makes a
    // complete frame, which some tests use to clear the picture or to let a frame pass.
    void draw(std::initializer_list<Node*> nodes) {
        m_renderer.beginFrame();
        for (Node* node : nodes) {
            node->visit(m_renderer, AffineTransform::identity());
        }
        m_renderer.endFrame();
    }

    // Coordinates start at the lower left corner and y grows upwards, as for node positions.
    Color4B at(int x, int y) const { return m_renderer.pixelAt(x, y); }

    ScratchFolder m_folder;
    OffscreenRenderer m_renderer{100, 100};
};

// Compares the three colour channels and leaves alpha out. The tolerance absorbs rounding in
// blending.
bool near(Color4B actual, Color4B expected, int tolerance = 3) {
    return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance;
}

// Bright pixels of a label's picture: its glyphs.
int countBright(const OffscreenRenderer& renderer, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Color4B c = renderer.pixelAt(x, y);
            // The sum runs up to 765, so a grey of 100 per channel (300) is not counted and one of
            // 101 (303) is. Faint glyph edges thus drop out.
            count += (c.r + c.g + c.b) > 300 ? 1 : 0;
        }
    }
    return count;
}

}  // namespace

TEST_F(NodeDrawingTest, SpriteIsPlacedByAnchorScaledAndRotatedClockwise) {
    Sprite* sprite = Sprite::createWithTexture(picture("bar.png", Picture(10, 4, kRed)));
    ASSERT_TRUE(sprite);
    sprite->setPosition(50, 50);
    sprite->setScale(2);
    // The 10 x 4 bar doubled is 20 x 8 around (50, 50), so it covers x 40 to 60 and y 46 to 54.
    // The sample points sit just inside and just outside.
    draw({sprite});
    EXPECT_EQ(at(41, 47), kRed);
    EXPECT_EQ(at(58, 52), kRed);
    EXPECT_EQ(at(38, 50), kBlack);
    EXPECT_EQ(at(50, 56), kBlack);

    // A quarter turn swaps the sides: now x 46 to 54 and y 40 to 60.
    sprite->setRotation(90);
    draw({sprite});
    EXPECT_EQ(at(50, 42), kRed);
    EXPECT_EQ(at(50, 58), kRed);
    EXPECT_EQ(at(42, 50), kBlack);
    EXPECT_EQ(at(50, 62), kBlack);

    // A scale that is not finite, or is zero, must draw nothing at all and leave the sprite usable
    // afterwards.
    for (const float odd : {NAN, INFINITY, 0.0f}) {
        sprite->setScale(odd);
        draw({sprite});
        EXPECT_EQ(at(50, 50), kBlack);
    }
    sprite->setScale(2);

    sprite->setRotation(0);
    // With the anchor in the lower left corner the sprite grows right and up from (50, 50), so x
    // 48 is now outside.
    sprite->setAnchorPoint({0, 0});
    draw({sprite});
    EXPECT_EQ(at(51, 51), kRed);
    EXPECT_EQ(at(48, 51), kBlack);
}

TEST_F(NodeDrawingTest, TurnedSpriteIsSmoothTintedAndInPlace) {
    Sprite* sprite = Sprite::createWithTexture(picture("square.png", Picture(30, 30, kWhite)));
    sprite->setPosition(50, 50);
    // Half the diagonal of the square is 15 * 1.414 = 21.2, so its tips reach from about 28.8 to
    // 71.2 on both axes, and (50, 69) and (31, 50) lie just inside.
    sprite->setRotation(45);
    sprite->setColor({255, 0, 0});
    draw({sprite});
    EXPECT_EQ(at(50, 50), kRed);
    EXPECT_EQ(at(50, 69), kRed);    // the corners now point up, down, left and right
    EXPECT_EQ(at(31, 50), kRed);
    EXPECT_EQ(at(36, 36), kBlack);  // where the unturned square's corner was
    EXPECT_EQ(at(64, 64), kBlack);

    // The square becomes 60 x 15. Both (65, 35) and (35, 35) are 21.2 from the centre, but the
    // first lies along the long half of 30 and the second across the short half of 7.5.
    sprite->setScale(2.0f, 0.5f);  // turned and unevenly scaled: still no skew
    draw({sprite});
    EXPECT_EQ(at(50, 50), kRed);
    EXPECT_EQ(at(65, 35), kRed);    // the long axis runs down-right at 45 degrees clockwise
    EXPECT_EQ(at(35, 35), kBlack);
}

TEST_F(NodeDrawingTest, TurnedPictureIsSampledSmoothlyWhenLinear) {
    Picture stripes(30, 30, kRed);
    // Single-pixel stripes put a colour border next to every texel, so smooth sampling has
    // something to mix nearly everywhere.
    for (int x = 1; x < 30; x += 2) {
        stripes.fill(x, 0, 1, 30, kBlue);
    }
    Texture* texture = picture("stripes.png", stripes);
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(50, 50);
    sprite->setRotation(30);
    const auto mixedPixels = [&] {
        int mixed = 0;
        for (int y = 45; y < 55; ++y) {
            for (int x = 45; x < 55; ++x) {
                // Pure red and pure blue each lack the other channel; only a pixel blended from
                // both stripes passes the two limits.
                mixed += at(x, y).r > 40 && at(x, y).b > 40;
            }
        }
        return mixed;
    };
    draw({sprite});
    // The window holds 100 pixels. More than 20 mixed ones show linear sampling without tying the
    // test to exact blend values.
    EXPECT_GT(mixedPixels(), 20);
    // The filter is changed on a texture that has already been drawn, so the renderer has to
    // notice the change on the next frame.
    texture->setFilter(TextureFilter::Nearest);
    draw({sprite});
    EXPECT_EQ(mixedPixels(), 0);
}

TEST_F(NodeDrawingTest, SkewedSpriteStillDraws) {
    Node* parent = Node::create();
    // Uneven scaling above a turned child gives a transform that is no longer a plain turn and
    // scale, so the sprite's right angles are lost.
    parent->setScale(2.0f, 1.0f);
    Sprite* sprite = Sprite::createWithTexture(picture("square.png", Picture(20, 20, kGreen)));
    sprite->setRotation(30);
    parent->addChild(sprite);
    parent->setPosition(50, 50);
    draw({parent});
    EXPECT_EQ(at(50, 50), kGreen);
    // The turned square reaches about 13.7 up from its centre and the parent leaves heights alone,
    // so y 75 is well clear of it.
    EXPECT_EQ(at(50, 75), kBlack);
}

TEST_F(NodeDrawingTest, FlippedSpriteMirrorsInItsBox) {
    Picture halves(10, 4, kRed);
    halves.fill(5, 0, 5, 4, kBlue);
    Sprite* sprite = Sprite::createWithTexture(picture("halves.png", halves));
    sprite->setPosition(50, 50);
    draw({sprite});
    EXPECT_EQ(at(46, 50), kRed);
    EXPECT_EQ(at(53, 50), kBlue);
    sprite->setFlippedX(true);
    draw({sprite});
    EXPECT_EQ(at(46, 50), kBlue);
    EXPECT_EQ(at(53, 50), kRed);
    // Mirroring happens inside the box from x 45 to 55; a sprite flipped about its edge instead
    // would show up here.
    EXPECT_EQ(at(44, 50), kBlack);
}

TEST_F(NodeDrawingTest, FrameAnimationRepointsTheSprite) {
    SpriteFrame* red = SpriteFrame::create(picture("red.png", Picture(4, 4, kRed)));
    SpriteFrame* blue = SpriteFrame::create(picture("blue.png", Picture(8, 8, kBlue)));
    Sprite* sprite = Sprite::createWithSpriteFrame(red);
    sprite->setPosition(50, 50);
    RefPtr<Animate> animation(Animate::create({red, blue}, 0.1f, true));
    animation->startWithTarget(sprite);
    // Update takes the elapsed share of the whole animation, not seconds. With two frames, 0.75
    // falls into the second half and so picks blue.
    animation->update(0.75f);
    EXPECT_EQ(sprite->getSpriteFrame(), blue);
    EXPECT_EQ(sprite->getContentSize(), Size(8, 8));
    draw({sprite});
    // The sprite has to take over the new frame's size: 8 x 8 covers from 46, while the old 4 x 4
    // would start at 48 and leave this pixel black.
    EXPECT_EQ(at(47, 47), kBlue);
    // Created with true as its last argument, the animation puts back the frame the sprite had at
    // the start.
    animation->stop();
    EXPECT_EQ(sprite->getSpriteFrame(), red);
}

TEST_F(NodeDrawingTest, FrameStartsFromTheClearColour) {
    m_renderer.setClearColor({9, 8, 7, 255});
    draw({});
    // The extra parentheses are needed because the preprocessor would split the macro's arguments
    // at the commas inside the braces.
    EXPECT_EQ(at(0, 0), (Color4B{9, 8, 7, 255}));
    EXPECT_EQ(at(99, 99), (Color4B{9, 8, 7, 255}));
}

TEST_F(NodeDrawingTest, TintOpacityAndBlendingMixWithWhatIsBelow) {
    ColorLayer* below = ColorLayer::create({0, 0, 200, 255}, 100, 100);
    Sprite* sprite = Sprite::createWithTexture(picture("white.png", Picture(20, 20, kWhite)));
    sprite->setPosition(50, 50);
    sprite->setColor({255, 0, 0});
    sprite->setOpacity(128);
    draw({below, sprite});
    // An opacity of 128 weighs the sprite at about 0.502, so red is 255 * 0.502 = 128 and the blue
    // below keeps 200 * 0.498 = 100.
    EXPECT_TRUE(near(at(50, 50), {128, 0, 100, 255})) << int(at(50, 50).r) << "," << int(at(50, 50).b);

    sprite->setOpacity(255);
    sprite->setColor({0, 100, 0});
    sprite->setBlendFunc(BlendMode::Additive);
    draw({below, sprite});
    // Additive blending sums the channels: (0, 100, 0) on (0, 0, 200) gives (0, 100, 200).
    EXPECT_TRUE(near(at(50, 50), {0, 100, 200, 255}));
    EXPECT_EQ(at(5, 5), (Color4B{0, 0, 200, 255}));

    sprite->setBlendFunc(BlendMode::Normal);
    draw({below, sprite});
    EXPECT_TRUE(near(at(50, 50), {0, 100, 0, 255}));
}

TEST_F(NodeDrawingTest, TextureFilterChoosesNearestOrLinearSampling) {
    Picture halves(2, 1, kRed);
    halves.fill(1, 0, 1, 1, kBlue);
    Texture* texture = picture("halves.png", halves);
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint({0, 0});
    // Each texel becomes 40 pixels wide, so the colours meet at x 40. Nearest sampling keeps both
    // sides pure up to there.
    sprite->setScale(40, 10);
    texture->setFilter(TextureFilter::Nearest);
    draw({sprite});
    EXPECT_EQ(at(38, 5), kRed);
    EXPECT_EQ(at(42, 5), kBlue);
    texture->setFilter(TextureFilter::Linear);
    draw({sprite});
    // The texel centres now lie at x 20 and 60. Pixel 38 is a little under halfway between them,
    // so it holds plenty of both colours.
    const Color4B blended = at(38, 5);
    EXPECT_GT(blended.r, 40);
    EXPECT_GT(blended.b, 40);
}

TEST_F(NodeDrawingTest, StretchedPicturesLookAsSdlStretchesThem) {
    Picture gradient(16, 8, kClear);
    for (int x = 0; x < 16; ++x) {
        // The ramps stay within a byte: at x 15 red is 240, blue 15 and alpha 244. Varying alpha
        // makes the comparison cover blending as well as stretching.
        gradient.fill(x, 0, 1, 8, {static_cast<uint8_t>(x * 16), 80, static_cast<uint8_t>(255 - x * 16), static_cast<uint8_t>(64 + x * 12)});
    }
    Texture* texture = picture("gradient.png", gradient);
    for (const TextureFilter filter : {TextureFilter::Linear, TextureFilter::Nearest}) {
        texture->setFilter(filter);
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setAnchorPoint({0, 0});
        // These factors give whole pixels, 16 * 5.25 = 84 and 8 * 3.5 = 28, so the SDL target
        // rectangle can match the sprite exactly.
        sprite->setScale(5.25f, 3.5f);
        sprite->setColor({200, 255, 120});
        sprite->setOpacity(220);
        draw({sprite});
        draw({sprite});  // once more from the kept copy

        // The reference is drawn by SDL's own software renderer with the same filter, tint and
        // opacity, over the same opaque black.
        SurfacePtr frame = createSurface(100, 100);
        SDL_Renderer* plain = SDL_CreateSoftwareRenderer(frame.get());
        SDL_SetRenderDrawColor(plain, 0, 0, 0, 255);
        SDL_RenderClear(plain);
        SDL_Texture* uploaded = SDL_CreateTextureFromSurface(plain, const_cast<SDL_Surface*>(&texture->surface()));
        SDL_SetTextureScaleMode(uploaded, filter == TextureFilter::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_SetTextureColorMod(uploaded, 200, 255, 120);
        SDL_SetTextureAlphaMod(uploaded, 220);
        // SDL counts rows from the top, so a 28 high picture standing on the bottom edge starts at
        // row 72.
        const SDL_Rect target{0, 100 - 28, 84, 28};
        SDL_RenderCopy(plain, uploaded, nullptr, &target);
        // SDL may hold drawing commands back in a batch; the flush makes sure they have reached
        // the surface before its pixels are read.
        SDL_RenderFlush(plain);
        int worst = 0;
        for (int y = 0; y < 28; ++y) {
            for (int x = 0; x < 84; ++x) {
                // Row y from the bottom is row 99 - y in the SDL surface.
                const Color4B expected = readPixel(*frame, x, 99 - y);
                const Color4B actual = at(x, y);
                worst = std::max({worst, std::abs(expected.r - actual.r), std::abs(expected.g - actual.g), std::abs(expected.b - actual.b)});
            }
        }
        // Two levels per channel are allowed for different rounding; the worst single pixel
        // decides, not an average.
        EXPECT_LE(worst, 2) << (filter == TextureFilter::Linear ? "linear" : "nearest");
        // The texture belongs to the renderer and the renderer draws into the surface, so they go
        // in this order, with the surface last at the end of the pass.
        SDL_DestroyTexture(uploaded);
        SDL_DestroyRenderer(plain);
    }
}

TEST_F(NodeDrawingTest, StretchedCopiesLastOnlyWhileDrawn) {
    Sprite* sprite = Sprite::createWithTexture(picture("small.png", Picture(8, 8, kGreen)));
    sprite->setPosition(50, 50);
    for (int frame = 0; frame < 30; ++frame) {
        // The drawn width grows from 12 to about 35 pixels, so copies made for earlier sizes are
        // of no further use. If they were kept, an animated scale would fill memory.
        sprite->setScale(1.5f + frame * 0.1f);
        draw({sprite});
    }
    EXPECT_LE(m_renderer.stretchedCopyCount(), 2u);
    // Two frames without the sprite are enough for its last copy to be dropped.
    draw({});
    draw({});
    EXPECT_EQ(m_renderer.stretchedCopyCount(), 0u);
}

TEST_F(NodeDrawingTest, ColorLayerFillsItsSizeFromItsLowerLeftCorner) {
    ColorLayer* layer = ColorLayer::create({10, 200, 30, 255}, 30, 20);
    layer->setPosition(10, 60);
    draw({layer});
    // The layer covers x 10 to 39 and y 60 to 79, so these are its first and last pixels and the
    // next two lie one step outside.
    EXPECT_EQ(at(10, 60), (Color4B{10, 200, 30, 255}));
    EXPECT_EQ(at(39, 79), (Color4B{10, 200, 30, 255}));
    EXPECT_EQ(at(40, 70), kBlack);
    EXPECT_EQ(at(20, 59), kBlack);
    layer->setOpacity(0);
    draw({layer});
    EXPECT_EQ(at(20, 70), kBlack);
}

TEST_F(NodeDrawingTest, LabelSizeComesFromTheFontsRealMetrics) {
    Font* sans = FontCache::shared().font(kSansFont, 20);
    ASSERT_TRUE(sans);
    TTF_Font* font = &sans->ttf();
    int width = 0, height = 0;
    TTF_SizeUTF8(font, "Hello World", &width, &height);
    Label* label = Label::create("Hello World", kSansFont, 20);
    // The width is the measured text and the height that of the font, so a single line is equally
    // high whatever letters it holds.
    EXPECT_EQ(label->getContentSize(), Size(static_cast<float>(width), static_cast<float>(TTF_FontHeight(font))));

    label->setString("Hello\nWorld");
    // The first line counts with the full line skip and the last with the font height alone.
    EXPECT_EQ(label->getContentSize().height, static_cast<float>(TTF_FontLineSkip(font) + TTF_FontHeight(font)));

    // A height of 0 leaves the box open downwards: the text wraps at 80 and the label grows to
    // hold its lines.
    Label* boxed = Label::create("one two three four five six", kSansFont, 20, Size(80, 0));
    EXPECT_EQ(boxed->getContentSize().width, 80);
    EXPECT_GE(boxed->getContentSize().height, 3 * TTF_FontLineSkip(font));

    // Negative, NaN and huge boxes are treated as no box, so the width is that of the bare text.
    // Drawing them checks that no such size reaches the picture.
    for (const Size& odd : {Size(-5, -5), Size(NAN, NAN), Size(1e30f, 1e30f)}) {
        Label* unboxed = Label::create("Hello World", kSansFont, 20, odd);
        EXPECT_EQ(unboxed->getContentSize().width, static_cast<float>(width));
        draw({unboxed});
    }

    Label* bebas = Label::create("123", kBebasFont, 28);
    Label* wider = Label::create("12345", kBebasFont, 28);
    EXPECT_GT(bebas->getContentSize().width, 0);
    EXPECT_GT(wider->getContentSize().width, bebas->getContentSize().width);
}

TEST_F(NodeDrawingTest, SystemFontNamesLeadToAFreeFontWithTheSameMetrics) {
    EXPECT_EQ(FontCache::shared().resolvePath("Arial"), kSansFont);
    Label* arial = Label::create("Arial metrics", "Arial", 30);
    Label* liberation = Label::create("Arial metrics", kSansFont, 30);
    EXPECT_EQ(arial->getContentSize(), liberation->getContentSize());
    LogCapture capture;
    // A missing font still yields a label, but one of size zero that can be drawn without effect;
    // callers need not check for null.
    Label* missing = Label::create("text", "fonts/NoSuchFont.ttf", 20);
    EXPECT_EQ(missing->getContentSize(), Size());
    EXPECT_TRUE(capture.contains("font \"fonts/NoSuchFont.ttf\" cannot be opened (not found)"));
    draw({missing});
}

TEST_F(NodeDrawingTest, LabelDrawsItsGlyphsInItsColourInsideItsBox) {
    Label* label = Label::create("MMMM", kSansFont, 24);
    label->setPosition(50, 50);
    label->setColor({255, 0, 0});
    draw({label});
    const Size size = label->getContentSize();
    const int left = static_cast<int>(50 - size.width / 2), bottom = static_cast<int>(50 - size.height / 2);
    int red = 0, other = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            const Color4B c = at(x, y);
            const bool inside = x >= left && x < left + size.width && y >= bottom && y < bottom + size.height;
            // The tint multiplies white glyphs by (255, 0, 0), so even their soft edges have no
            // green or blue. Each true condition adds 1.
            red += inside && c.r > 200 && c.g == 0 && c.b == 0;
            // Any lit pixel outside the content box counts, however dim, since glyphs must not
            // spill over.
            other += !inside && (c.r | c.g | c.b) != 0;
        }
    }
    EXPECT_GT(red, 50);
    EXPECT_EQ(other, 0);
}

TEST_F(NodeDrawingTest, LabelAlignsInItsDimensionsBox) {
    Label* label = Label::create("ab", kSansFont, 20, Size(100, 60), TextHAlignment::Right, TextVAlignment::Bottom);
    label->setAnchorPoint({0, 0});
    draw({label});
    // The box fills x 0 to 100 and y 0 to 60, so short text at the lower right must leave the left
    // 70 columns and all rows from 35 up empty.
    EXPECT_EQ(countBright(m_renderer, 0, 0, 70, 100), 0);
    EXPECT_EQ(countBright(m_renderer, 0, 35, 100, 100), 0);
    EXPECT_GT(countBright(m_renderer, 70, 0, 100, 35), 10);

    // The label has been drawn already, so the new alignment also has to make it lay out its text
    // again.
    label->setHorizontalAlignment(TextHAlignment::Left);
    label->setVerticalAlignment(TextVAlignment::Top);
    draw({label});
    EXPECT_EQ(countBright(m_renderer, 30, 0, 100, 100), 0);
    EXPECT_GT(countBright(m_renderer, 0, 30, 30, 60), 10);
}

TEST_F(NodeDrawingTest, LabelShadowFallsBelowRightOfTheText) {
    ColorLayer* paper = ColorLayer::create({255, 255, 255, 255}, 100, 100);
    Label* label = Label::create("I", kSansFont, 40);
    label->setPosition(50, 50);
    label->setColor({255, 255, 255});
    // White text on white paper leaves nothing dark, so every dark pixel found later can come from
    // the shadow alone.
    draw({paper, label});
    int dark = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            dark += at(x, y).r < 128;
        }
    }
    EXPECT_EQ(dark, 0);

    // Y grows upwards, so an offset of (6, -6) moves the shadow right and down.
    label->enableShadow({6, -6}, 1.0f, 1.0f);
    draw({paper, label});
    // The stem of the white "I" hides its own shadow except the part pushed out to the right.
    const Size size = label->getContentSize();
    int shadowRight = 0, shadowLeft = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            if (at(x, y).r < 128) {
                (x >= 50 ? shadowRight : shadowLeft)++;
            }
        }
    }
    EXPECT_GT(shadowRight, 20);
    EXPECT_EQ(shadowLeft, 0);
    // The shadow must not enlarge the content size, or switching it on would shift labels that are
    // placed by their anchor.
    EXPECT_EQ(label->getContentSize(), size);
}

TEST_F(NodeDrawingTest, LabelPictureIsMadeAgainOnlyWhenTheTextChanges) {
    Label* label = Label::create("cached", kSansFont, 20);
    Texture* first = label->getTexture();
    ASSERT_TRUE(first);
    // Colour and opacity are applied when drawing, and setting the same text again changes
    // nothing, so the texture has to stay.
    label->setColor({1, 2, 3});
    label->setOpacity(10);
    label->setString("cached");
    EXPECT_EQ(label->getTexture(), first);
    // The id is compared because a label may redraw its picture in the same texture object, where
    // the pointer would stay equal. It is copied first, as the next call may change or release the
    // texture.
    const uint64_t firstId = first->id();
    label->setString("changed");
    ASSERT_TRUE(label->getTexture());
    EXPECT_NE(label->getTexture()->id(), firstId);
    label->setString("");
    // Empty text has no picture, so users of getTexture() must expect null.
    EXPECT_FALSE(label->getTexture());
}

TEST_F(NodeDrawingTest, UploadsGoWithTheirTextures) {
    RefPtr<Label> counter(Label::create("0", kSansFont, 20));
    for (int value = 1; value <= 50; ++value) {
        counter->setString(std::to_string(value));
        draw({counter.get()});
        AutoreleasePool::shared().drain();  // as at the end of every frame
    }
    // Of the 50 pictures drawn only the current one may still be uploaded; otherwise a running
    // counter would use up more memory with every frame.
    EXPECT_EQ(m_renderer.uploadedTextureCount(), 1u);
}

TEST_F(NodeDrawingTest, NinePatchKeepsCornersAndStretchesTheMiddle) {
    // Three bands of 2 pixels each way: green above and below, blue between, and red in two
    // opposite corners, so that a corner put in the wrong place shows.
    Picture patch(6, 6, kBlue);
    patch.fill(0, 0, 6, 2, kGreen);
    patch.fill(0, 4, 6, 2, kGreen);
    patch.fill(0, 0, 2, 2, kRed);
    patch.fill(4, 4, 2, 2, kRed);
    m_folder.write("patch.png", encodePng(patch));
    NinePatchSprite* sprite = NinePatchSprite::create("patch.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getOriginalSize(), Size(6, 6));
    // The patch is placed at x 10 to 69 and y 10 to 49. Picture rows count from the top, so its
    // first row appears at y 49.
    sprite->setPreferredSize({60, 40});
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(10, 10);
    draw({sprite});
    EXPECT_EQ(at(10, 49), kRed);     // top-left corner, 2 x 2
    EXPECT_EQ(at(11, 48), kRed);
    EXPECT_EQ(at(12, 49), kGreen);   // top edge right after it
    EXPECT_EQ(at(69, 10), kRed);     // bottom-right corner
    EXPECT_EQ(at(40, 30), kBlue);    // stretched centre
    EXPECT_EQ(at(40, 11), kGreen);   // bottom edge stays 2 high
    // One row above the bottom edge band, so the edge was not stretched along with the middle.
    EXPECT_EQ(at(40, 12), kBlue);
    EXPECT_EQ(at(70, 30), kBlack);
}

TEST_F(NodeDrawingTest, ProgressBarShowsThePercentageFromItsMidpoint) {
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(picture("bar.png", Picture(40, 10, kGreen))));
    ASSERT_TRUE(bar);
    bar->setMidpoint({0, 0});
    // Only the width follows the percentage; the full height stays visible, which the check at y
    // 19 covers.
    bar->setBarChangeRate({1, 0});
    bar->setAnchorPoint({0, 0});
    bar->setPosition(10, 10);
    // Half of 40 pixels growing from the left shows x 10 to 30.
    bar->setPercentage(50);
    draw({bar});
    EXPECT_EQ(at(11, 15), kGreen);
    EXPECT_EQ(at(29, 15), kGreen);
    EXPECT_EQ(at(31, 15), kBlack);
    EXPECT_EQ(at(11, 19), kGreen);

    // With the midpoint at the right end the visible half is x 30 to 50 instead.
    bar->setMidpoint({1, 0});
    draw({bar});
    EXPECT_EQ(at(29, 15), kBlack);
    EXPECT_EQ(at(48, 15), kGreen);

    bar->setPercentage(0);
    draw({bar});
    EXPECT_EQ(at(48, 15), kBlack);
    // Percentages above 100 are cut to 100.
    bar->setPercentage(250);
    EXPECT_EQ(bar->getPercentage(), 100);

    RefPtr<ProgressFromTo> action(ProgressFromTo::create(1.0f, 0, 80));
    action->startWithTarget(bar);
    // A quarter of the way from 0 to 80 is 20; the bar's earlier 100 plays no part.
    action->update(0.25f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 20);
}

TEST_F(NodeDrawingTest, ScreenshotIsAPngOfTheLastFrame) {
    ColorLayer* layer = ColorLayer::create({200, 10, 20, 255}, 50, 100);
    // The layer covers the left half only, so reading the file back shows colour at x 10 and the
    // black background at x 60.
    draw({layer});
    const std::string path = m_folder.file("shot.png");
    ASSERT_TRUE(m_renderer.savePng(path));
    Texture* shot = TextureCache::shared().addImage(path);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->contentSize(), Size(100, 100));
    EXPECT_EQ(shot->pixelAt(10, 10), (Color4B{200, 10, 20, 255}));
    EXPECT_EQ(shot->pixelAt(60, 10), kBlack);
    LogCapture capture;
    // A path that cannot be written gives false and a log line rather than stopping the program.
    EXPECT_FALSE(m_renderer.savePng("/nonexistent-folder/x.png"));
    EXPECT_TRUE(capture.contains("cannot write screenshot"));
}
