/*
 * Checks two composite text labels by their child labels and by the pixels they draw. One keeps
 * two copies of a text on top of each other, the second blended additively; the other builds a row
 * of coloured pieces from an array of dictionaries. Each test first compares sizes, positions and
 * colours of the children, then adds the label to the running scene, draws a frame and reads the
 * pixels back. Pixel reads show the last drawn frame, so a draw has to come between a change and
 * its check.
 */
#include <gtest/gtest.h>

#include "WidgetTest.h"
#include "Widget/ColorTTFLabel.h"
#include "Widget/GGColor.h"
#include "Widget/LightLabelTTF.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Value.h"

using namespace engine;

namespace {

const char* const kFont = "fonts/HIGHSPEED.ttf";

class TextLabelsTest : public WidgetTest {
protected:
    // Columns between x0 and x1 on row y whose pixel is close to `color`.
    int columnsOf(const Color4B& color, int x0, int x1, int y0, int y1) const {
        // A column counts once however many of its pixels match, since the inner loop stops at the
        // first hit; the result lies between 0 and x1 - x0. The tolerance of 40 lets slightly
        // smoothed pixels count, while a half covered edge over black does not.
        int found = 0;
        for (int x = x0; x < x1; ++x) {
            for (int y = y0; y < y1; ++y) {
                if (colorNear(pixelAt(x, y), color, 40)) {
                    ++found;
                    break;
                }
            }
        }
        return found;
    }
};

TEST_F(TextLabelsTest, LightLabelDrawsItsTextTwiceTheSecondAdded) {
    LightLabelTTF* label = LightLabelTTF::create("LEVEL UP", kFont, 30);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(label->getLightLabel()->getBlendFunc(), BlendMode::Additive);
    EXPECT_EQ(label->getLabel()->getBlendFunc(), BlendMode::Normal);
    EXPECT_EQ(label->getContentSize(), label->getLabel()->getContentSize());
    EXPECT_EQ(label->getContentSize(), label->getLightLabel()->getContentSize());
    const Size first = label->getContentSize();

    label->setString("LEVEL UP AGAIN");
    EXPECT_EQ(label->getString(), "LEVEL UP AGAIN");
    EXPECT_EQ(label->getLightLabel()->getString(), "LEVEL UP AGAIN");
    EXPECT_GT(label->getContentSize().width, first.width);
    const Size size = label->getContentSize();
    // Both copies have to be centred again in the new size after a text change, or the glow would
    // slide off the text.
    EXPECT_EQ(label->getLabel()->getPosition(), Vec2(size.width / 2, size.height / 2));
    EXPECT_EQ(label->getLightLabel()->getPosition(), Vec2(size.width / 2, size.height / 2));

    // A dark red text glows to about twice its own red where both copies cover it.
    label->setColor({100, 0, 0});
    // Colour and opacity have to reach both copies, and setting them must leave the second one
    // additive.
    label->setOpacity(255);
    EXPECT_EQ(label->getLightLabel()->getColor(), (Color3B{100, 0, 0}));
    EXPECT_EQ(label->getLightLabel()->getBlendFunc(), BlendMode::Additive);
    label->setPosition(480, 320);
    scene()->addChild(label);
    drawFrame();
    savePng("light_label.png");
    int brightest = 0;
    for (int x = 300; x < 660; ++x) {
        for (int y = 300; y < 340; ++y) {
            brightest = std::max(brightest, static_cast<int>(pixelAt(x, y).r));
        }
    }
    // Where both copies cover a pixel fully, 100 drawn normally plus 100 added gives 200. One copy
    // alone would stay at 100, and the range around 200 leaves room for rounding.
    EXPECT_GE(brightest, 190);
    EXPECT_LE(brightest, 205);

    label->setOpacity(0);
    EXPECT_EQ(label->getLabel()->getOpacity(), 0);
    EXPECT_EQ(label->getLightLabel()->getOpacity(), 0);
    EXPECT_EQ(drawnAt(480, 320), kBlack);
}

TEST_F(TextLabelsTest, ColorLabelLaysColouredPiecesSideBySide) {
    ColorTTFLabel* label = ColorTTFLabel::create(kFont, 60);
    ASSERT_TRUE(label);
    Array* pieces = Array::create();
    Dictionary* a = Dictionary::create();
    a->setObject(String::create("AAA"), "content");
    a->setObject(GGColor3B::create({255, 0, 0}), "color");
    // This piece has no "color" entry, which has to give white.
    Dictionary* b = Dictionary::create();
    b->setObject(String::create("BBB"), "content");
    pieces->addObject(a);
    pieces->addObject(b);
    label->setString(pieces);
    ASSERT_EQ(label->getChildrenCount(), 2u);
    auto* first = dynamic_cast<Label*>(label->getChildren()[0]);
    auto* second = dynamic_cast<Label*>(label->getChildren()[1]);
    const float w1 = first->getContentSize().width;
    const float w2 = second->getContentSize().width;
    // Pieces are placed by their centres and touch edge to edge from x = 0. With widths 100 and 80
    // the centres are at 50 and 140 and the whole text is 180 wide.
    EXPECT_EQ(first->getPosition(), Vec2(w1 / 2, 0));
    EXPECT_EQ(second->getPosition(), Vec2(w1 + w2 / 2, 0));
    EXPECT_EQ(first->getColor(), (Color3B{255, 0, 0}));
    EXPECT_EQ(second->getColor(), colors::white);
    EXPECT_EQ(label->getContentSize().width, w1 + w2);
    EXPECT_FLOAT_EQ(label->getTextWidth(), w1 + w2);

    // Placed with its lower-left corner at (100, 300): red on the left, white on the right.
    label->setAnchorPoint({0, 0});
    label->setPosition(100, 300);
    scene()->addChild(label);
    drawFrame();
    savePng("color_label.png");
    const int left = 100, middle = 100 + static_cast<int>(w1), right = middle + static_cast<int>(w2);
    // The pieces sit at height 0 of the label, so the rows scanned reach 40 to either side of y =
    // 300. Gaps between letters hold no colour, so half of the columns is enough.
    EXPECT_GT(columnsOf({255, 0, 0, 255}, left, middle, 260, 340), static_cast<int>(w1) / 2);
    // Two columns at the seam are left out, because w1 is cut down to a whole pixel and smoothed
    // edges may fall there.
    EXPECT_EQ(columnsOf({255, 0, 0, 255}, middle + 2, right, 260, 340), 0);
    EXPECT_GT(columnsOf({255, 255, 255, 255}, middle, right, 260, 340), static_cast<int>(w2) / 2);
    EXPECT_EQ(columnsOf({255, 255, 255, 255}, left, middle - 2, 260, 340), 0);

    label->appendString({0, 0, 255}, "C");
    EXPECT_EQ(label->getChildrenCount(), 3u);
    EXPECT_GT(label->getTextWidth(), w1 + w2);
    // Resetting has to clear the running width along with the children, or the next piece would
    // start too far to the right.
    label->resetString();
    EXPECT_EQ(label->getChildrenCount(), 0u);
    EXPECT_EQ(label->getTextWidth(), 0.0f);
}

}  // namespace
