#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Data/DataCenter.h"
#include "Scene/GameScene/SlotsLayer/AnimScreen.h"
#include "Scene/GameScene/SlotsLayer/CoveringScreen.h"
#include "Scene/GameScene/SlotsLayer/DisplayScreen.h"
#include "Widget/LightLabelTTF.h"
#include "WidgetTest.h"
#include "engine/actions/CallFunc.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/graphics/ColorLayer.h"

using namespace engine;

namespace {

constexpr Color3B kGold{255, 240, 30};

class DisplayScreenTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        loadSheet("ui/slotsmachine.plist");
        m_display = DisplayScreen::create();
        ASSERT_TRUE(m_display);
        m_display->setPosition(480, 320);
        scene()->addChild(m_display);
    }

    Layer* layer() const { return m_display->getAnimScreen()->getLayer(); }
    // Null when no covering text stands in the layer, which the tests also use as the sign that a
    // celebration has cleaned up.
    CoveringScreen* covering() const {
        for (Node* child : layer()->getChildren()) {
            if (auto* cover = dynamic_cast<CoveringScreen*>(child)) {
                return cover;
            }
        }
        return nullptr;
    }
    // Compares the whole text, so "$" finds the flying signs and not an amount. The result keeps
    // the order of the children, so signs 0 and 1 are the first pair, 2 and 3 the second.
    std::vector<LightLabelTTF*> labels(const std::string& text) const {
        std::vector<LightLabelTTF*> found;
        for (Node* child : layer()->getChildren()) {
            if (auto* label = dynamic_cast<LightLabelTTF*>(child); label && label->getString() == text) {
                found.push_back(label);
            }
        }
        return found;
    }
    // A call-back that counts its runs and notes the frame of the last one.
    CallFunc* counter(int* runs, uint64_t* frame = nullptr) {
        // The lambda writes through pointers to the test's own locals, so they must outlive the
        // last frame that can run it.
        return CallFunc::create([runs, frame] {
            ++*runs;
            if (frame) {
                *frame = Director::shared().getTotalFrames();
            }
        });
    }
    static void frames(int count) { Director::shared().runFrames(count); }
    static uint64_t now() { return Director::shared().getTotalFrames(); }

    DisplayScreen* m_display = nullptr;
};

TEST_F(DisplayScreenTest, MessagesScrollInRedUntilACelebration) {
    EXPECT_EQ(m_display->getMod(), DISPLAY_NONE);
    EXPECT_FALSE(m_display->getMarquee()->isVisible());
    EXPECT_FALSE(m_display->getAnimScreen()->isVisible());
    EXPECT_EQ(m_display->getMarquee()->getString(), "Messages");
    EXPECT_EQ(m_display->getMarquee()->getTextSpeed(), 1.0f);
    EXPECT_EQ(m_display->getMarquee()->getViewSize(), Size(706, 42));
    EXPECT_FLOAT_EQ(m_display->getMarquee()->getItemWidth(),
                    m_display->getMarquee()->getCopy(0)->getContentSize().width + 736);
    const Size size = m_display->getContentSize();
    EXPECT_EQ(m_display->getAnimScreen()->getViewSize(), Size(size.width - 10, size.height - 4));

    m_display->setMsg("Good Luck");
    EXPECT_EQ(m_display->getMod(), DISPLAY_MESSAGE);
    EXPECT_TRUE(m_display->getMarquee()->isVisible());
    EXPECT_EQ(m_display->getMarquee()->getString(), "Good Luck");
    // At a speed of 1 the text needs many frames to come into view.
    frames(200);
    drawFrame();
    savePng("display_message.png");
    int red = 0;
    // Scans a single pixel row slightly above the centre of the display. The colour limits are
    // loose and a handful of hits is enough, since the edges of letters are blended.
    for (int x = 120; x < 840; ++x) {
        const Color4B c = pixelAt(x, 325);
        red += c.r > 180 && c.g < 90 ? 1 : 0;
    }
    EXPECT_GT(red, 5);
}

TEST_F(DisplayScreenTest, BigWinTimeline) {
    LogCapture log;
    int done = 0;
    uint64_t doneFrame = 0;
    m_display->setMsg("Good Luck");
    // Taken before the request, so that every later frame number counts from it.
    const uint64_t start = now();
    m_display->showBigWin({5000}, counter(&done, &doneFrame));
    EXPECT_EQ(m_display->getMod(), DISPLAY_ANIMATION);
    EXPECT_TRUE(m_display->getAnimScreen()->isVisible());
    EXPECT_FALSE(m_display->getMarquee()->isVisible());

    const std::vector<LightLabelTTF*> dollars = labels("$");
    // All ten pairs exist from the start, but transparent; each sign appears only when its turn
    // comes.
    ASSERT_EQ(dollars.size(), 20u);
    const float W = layer()->getContentSize().width, H = layer()->getContentSize().height;
    EXPECT_EQ(dollars[0]->getPosition(), Vec2(W / 2 - 20, H / 2));
    EXPECT_EQ(dollars[1]->getPosition(), Vec2(W / 2, H / 2));
    for (LightLabelTTF* dollar : dollars) {
        EXPECT_EQ(dollar->getOpacity(), 0);
    }
    ASSERT_TRUE(covering());
    EXPECT_EQ(covering()->getLabel()->getString(), "YOU'VE WON $5,000");
    const Size word = covering()->getWordSize();

    // The first pair shows at once; the second a quarter of a second later.
    frames(1);
    EXPECT_EQ(dollars[0]->getOpacity(), 255);
    EXPECT_EQ(dollars[2]->getOpacity(), 0);
    frames(15);
    EXPECT_EQ(dollars[2]->getOpacity(), 255);
    EXPECT_EQ(dollars[4]->getOpacity(), 0);
    // Halfway through its flight the first left sign is half way out.
    frames(74);
    const float width = dollars[0]->getContentSize().width;
    // 1.49 / 3 is about 0.497 of the way. The left sign heads for -20 - width / 2 and the right
    // one for W + 1.5 * width, both outside the layer.
    const float flown = (1.5f - 0.01f) / 3.0f;  // the fade-in takes its 0.01 s first
    EXPECT_NEAR(dollars[0]->getPositionX(), W / 2 - 20 + (-W / 2 - width / 2) * flown, 0.5f);
    EXPECT_NEAR(dollars[1]->getPositionX(), W / 2 + (W / 2 + 1.5f * width) * flown, 0.5f);
    // Signs blink: gold, then white a quarter of a second later.
    EXPECT_EQ(covering()->getViewSize().width, 0.0f);
    drawFrame();
    savePng("big_win_1.5s.png");

    // 2.5 s: the text starts to open from the centre; 3.5 s: fully open.
    frames(60);
    EXPECT_EQ(now() - start, 150u);
    EXPECT_EQ(covering()->getViewSize().width, 0.0f);
    // Frame 180 lies half a second into an opening that takes one second, so half of the word
    // shows. Widths are cut to whole pixels, hence the floor.
    frames(30);
    EXPECT_NEAR(covering()->getViewSize().width, std::floor(word.width / 2), 1.0f);
    drawFrame();
    savePng("big_win_3s.png");
    frames(30);
    EXPECT_EQ(covering()->getViewSize().width, std::floor(word.width));
    // 3 s of flight after its start the first pair has gone.
    EXPECT_LT(labels("$").size(), 20u);
    drawFrame();
    savePng("big_win_4s.png");

    // 6.5 s: the end; the call-back 0.1 s later. The message given before does not come back.
    frames(389 - 210);
    EXPECT_FALSE(log.contains("onAnimEnd"));
    frames(1);
    EXPECT_TRUE(log.contains("onAnimEnd"));
    EXPECT_EQ(m_display->getMod(), DISPLAY_NONE);
    EXPECT_FALSE(m_display->getAnimScreen()->isVisible());
    EXPECT_EQ(done, 0);
    // Six frames are the 0.1 s between the end and the call-back, which therefore runs near frame
    // 396.
    frames(6);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(static_cast<double>(doneFrame - start), 396.0, 1.0);
    // Two more seconds would reveal a call-back that runs twice.
    frames(120);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(covering());
    EXPECT_TRUE(labels("$").empty());
}

TEST_F(DisplayScreenTest, TheRevealedTextLiesOnItsOwnGroundSoTheFlyingDollarsPassBehindIt) {
    // Anything behind the text, here a white wall, must not show between its letters.
    scene()->addChild(ColorLayer::create({255, 255, 255, 255}), -1);
    CoveringScreen* cover = CoveringScreen::create("YOU'VE WON $400", 30);
    ASSERT_TRUE(cover);
    cover->setPosition(480, 100);
    cover->setColor(kGold);
    scene()->addChild(cover);
    const Size word = cover->getWordSize();
    cover->setViewSize(word);
    drawFrame();
    int throughTheText = 0;
    for (int y = static_cast<int>(100 - word.height / 2) + 1; y < 100 + word.height / 2 - 1; ++y) {
        for (int x = static_cast<int>(480 - word.width / 2) + 1; x < 480 + word.width / 2 - 1; ++x) {
            throughTheText += pixelAt(x, y).b > 200 ? 1 : 0;
        }
    }
    EXPECT_EQ(throughTheText, 0);
    EXPECT_TRUE(colorNear(pixelAt(static_cast<int>(480 - word.width / 2) - 20, 100), {255, 255, 255, 255}))
        << "beside the box the wall shows";
}

TEST_F(DisplayScreenTest, BigWinTextFollowsTheTiers) {
    struct Case {
        std::vector<int> tiers;
        const char* text;
    };
    // The number of tiers picks the wording and the last tier gives the amount: {1000, 25000}
    // takes the second wording with $25,000. An empty list, or four tiers, falls back to a text
    // without an amount.
    const Case cases[] = {
        {{1000}, "YOU'VE WON $1,000"},
        {{1000, 25000}, "AWESOME, YOU WON $25,000"},
        {{1000, 25000, 1250000}, "OH MY GOD, YOU WON $1,250,000"},
        {{1, 2, 3, 4}, "YOU WON BIG WIN"},
        {{}, "YOU WON BIG WIN"},
    };
    for (const Case& c : cases) {
        m_display->showBigWin(c.tiers, nullptr);
        ASSERT_TRUE(covering());
        EXPECT_EQ(covering()->getLabel()->getString(), c.text);
        // Runs past the 396 frames of a big win; a celebration asked for while another still runs
        // would be dropped, and the next case would fail.
        frames(400);
        EXPECT_EQ(m_display->getMod(), DISPLAY_NONE);
    }
}

TEST_F(DisplayScreenTest, LevelUpTimelineAndASecondCelebrationDropped) {
    DataCenter::getInstance()->m_levelUpBonus = 1000;
    LogCapture log;
    int levelDone = 0, winDone = 0;
    uint64_t levelFrame = 0;
    const uint64_t start = now();
    m_display->showLevelUp(counter(&levelDone, &levelFrame));
    EXPECT_EQ(log.lines().front(), "0");
    // The machine asks for the big win right after: dropped, its call-back runs at once.
    m_display->showBigWin({5000}, counter(&winDone));
    EXPECT_EQ(winDone, 1);
    m_display->showLevelUp(nullptr);
    EXPECT_EQ(log.lines().back(), "2");
    EXPECT_TRUE(labels("$").empty());

    ASSERT_EQ(labels("************* LEVEL UP *************").size(), 1u);
    ASSERT_TRUE(covering());
    EXPECT_EQ(covering()->getLabel()->getString(), "You got $1,000 as a bonus");
    LightLabelTTF* banner = labels("************* LEVEL UP *************")[0];
    frames(1);
    EXPECT_EQ(banner->getLabel()->getColor(), kGold);
    frames(15);
    EXPECT_EQ(banner->getLabel()->getColor(), colors::white);
    drawFrame();
    savePng("level_up_0.3s.png");

    // A message set meanwhile waits for the end.
    m_display->setMsg("Bet changed");
    EXPECT_FALSE(m_display->getMarquee()->isVisible());
    frames(179 - 16);
    EXPECT_EQ(labels("************* LEVEL UP *************").size(), 1u);
    EXPECT_EQ(covering()->getViewSize().width, 0.0f);
    frames(1);
    EXPECT_TRUE(labels("************* LEVEL UP *************").empty());
    frames(36);
    EXPECT_EQ(covering()->getViewSize().width, std::floor(covering()->getWordSize().width));
    drawFrame();
    savePng("level_up_4s.png");
    frames(359 - 216);
    EXPECT_EQ(m_display->getMod(), DISPLAY_ANIMATION);
    frames(1);
    EXPECT_EQ(m_display->getMod(), DISPLAY_MESSAGE);
    EXPECT_TRUE(m_display->getMarquee()->isVisible());
    EXPECT_EQ(m_display->getMarquee()->getString(), "Bet changed");
    frames(6);
    EXPECT_EQ(levelDone, 1);
    EXPECT_NEAR(static_cast<double>(levelFrame - start), 366.0, 1.0);
    EXPECT_EQ(winDone, 1);
}

TEST_F(DisplayScreenTest, LeavingTheSceneDropsThePendingCallBack) {
    int done = 0;
    m_display->showBigWin({10}, counter(&done));
    m_display->removeFromParent();
    // Frees what the pool still holds, so that no leftover reference keeps the display alive.
    AutoreleasePool::shared().drain();
    // Well beyond the 396 frames after which the call-back would have run.
    frames(600);
    EXPECT_EQ(done, 0);
}

}  // namespace
