#include <gtest/gtest.h>

#include "WidgetTest.h"
#include "Widget/MarqueeTTFLabel.h"
#include "engine/director/Director.h"

using namespace engine;

namespace {

const char* const kFont = "fonts/HIGHSPEED.ttf";

class MarqueeTTFLabelTest : public WidgetTest {
protected:
    MarqueeTTFLabel* make(float gap) {
        MarqueeTTFLabel* marquee = MarqueeTTFLabel::create({400, 40}, gap, 28, kFont);
        EXPECT_TRUE(marquee);
        marquee->setPosition(480, 320);  // the box spans x 280..680, y 300..340
        scene()->addChild(marquee);
        return marquee;
    }
    // Leftmost and rightmost columns of the box holding lit pixels, or -1.
    std::pair<int, int> litColumns() {
        drawFrame();
        int first = -1, last = -1;
        for (int x = 270; x < 690; ++x) {
            for (int y = 296; y < 344; ++y) {
                if (pixelAt(x, y).r > 100) {
                    if (first < 0) {
                        first = x;
                    }
                    last = x;
                    break;
                }
            }
        }
        return {first, last};
    }
    static void frames(int count) { Director::shared().runFrames(count); }
};

TEST_F(MarqueeTTFLabelTest, BeforeItsFirstTextItDrawsNothingAndStands) {
    MarqueeTTFLabel* marquee = make(30);
    EXPECT_FALSE(marquee->isScrolling());
    EXPECT_EQ(marquee->getTextSpeed(), 0.3f);
    frames(30);
    EXPECT_EQ(marquee->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(litColumns().first, -1);
}

TEST_F(MarqueeTTFLabelTest, BandMovesLeftAtItsSpeedAndCopiesJumpAhead) {
    MarqueeTTFLabel* marquee = make(100);
    marquee->setColor({255, 0, 0});
    marquee->setTextSpeed(2.0f);
    marquee->setString("GOOD LUCK");
    const float item = marquee->getItemWidth();
    EXPECT_FLOAT_EQ(item, marquee->getCopy(0)->getContentSize().width + 100);
    for (int i = 0; i < MarqueeTTFLabel::kCopies; ++i) {
        EXPECT_FLOAT_EQ(marquee->getCopy(i)->getPositionX(), item / 2 + item * i);
    }
    // The first text starts half a gap in; it clears the box's left edge as the band moves.
    const auto start = litColumns();
    EXPECT_NEAR(start.first, 280 + 50, 3);
    frames(1);  // the offset is set before it moves: the first frame still shows 0
    EXPECT_EQ(marquee->getContentOffset(), Vec2(0, 0));
    frames(10);
    EXPECT_EQ(marquee->getContentOffset(), Vec2(-20, 0));
    EXPECT_NEAR(litColumns().first, start.first - 20, 1);

    // Once two whole items have passed, copy 0 (long gone on the left) is moved to slot 5.
    const int framesForTwoItems = static_cast<int>(2 * item / 2.0f) + 2;
    frames(framesForTwoItems);
    EXPECT_FLOAT_EQ(marquee->getCopy(0)->getPositionX(), item / 2 + item * 5);
    // However far it runs, the box never stays empty for longer than one gap.
    int emptyRun = 0, longestEmptyRun = 0;
    for (int frame = 0; frame < 2000; frame += 5) {
        frames(5);
        emptyRun = litColumns().first < 0 ? emptyRun + 5 : 0;
        longestEmptyRun = std::max(longestEmptyRun, emptyRun);
    }
    EXPECT_LE(longestEmptyRun * 2.0f, 100.0f);
}

TEST_F(MarqueeTTFLabelTest, NewTextWhileRunningShowsWithoutAGap) {
    MarqueeTTFLabel* marquee = make(30);
    marquee->setColor({255, 0, 0});
    marquee->setTextSpeed(3.0f);
    marquee->setString("MESSAGES");
    frames(1500);  // thousands of points along
    marquee->setString("GOOD LUCK");
    const auto [first, last] = litColumns();
    EXPECT_GE(first, 280);
    EXPECT_GT(last - first, 100);
}

}  // namespace
