// The slide wheel frame by frame, and the two slide machines nudging reels onto the second
// result of an answer.
#include <gtest/gtest.h>

#include "MachineTest.h"
#include "Scene/GameScene/SlotsLayer/CherrySlots.h"
#include "Scene/GameScene/SlotsLayer/HighFiveSlots.h"
#include "Scene/GameScene/SlotsLayer/SlideAnimWheel.h"
#include "Widget/LightNumberLabel.h"
#include "engine/graphics/SpriteFrameCache.h"

namespace {

using namespace slots_testing;

// Checks reel slides at two levels: a lone wheel stepped frame by frame, and whole machines fed a
// scripted answer that holds one or two results. The machine tests script the answer before they
// spin, wait for it to arrive, then step frames until a wheel slides or the machine is idle, and
// read the machine's own fields on the way. A frame lasts 1/60 s, so delays and frame counts
// convert directly. Columns are written top symbol first.
class SlidePlayTest : public MachineTest {
protected:
    // The call-back keeps the raw `slides` pointer, so the counter must outlive any frame in which
    // the wheel can still finish a slide.
    SlideAnimWheel* addWheel(int* slides) {
        EXPECT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile("ui/cherry/cherry.plist"));
        SlideAnimWheel* wheel = SlideAnimWheel::create({150, 216}, 3, symbolImages("cherry", 13));
        scene()->addChild(wheel);
        wheel->setSlideCallBack(engine::CallFunc::create([slides] { ++*slides; }));
        return wheel;
    }
    // The symbols of `wheel` whose cells lie inside its window, bottom first.
    static std::vector<float> visibleCentres(const SlideAnimWheel& wheel) {
        std::vector<float> centres;
        // The negated content offset is the container height that lies on the window's bottom
        // edge: at offset -72 a cell centred at 108 shows at 36.
        const float bottom = -wheel.getContentOffset().y;
        for (const engine::Node* sprite : wheel.getContainer()->getChildren()) {
            const float centre = sprite->getPositionY() - bottom;
            // The bounds drop the spare fourth cell: at offset 0 the centres are 36, 108, 180 and
            // 252, and 252 lies above the 216 high window.
            if (centre > 0 && centre < 216) {
                centres.push_back(centre);
            }
        }
        return centres;
    }
    // Which wheels of a slide machine are showing.
    static std::vector<bool> sliding(const SlideSlots& machine) {
        std::vector<bool> wheels;
        for (const SlideAnimWheel* wheel : machine.m_wheels) {
            wheels.push_back(wheel->isVisible() && wheel->getContainer()->getChildrenCount() > 0);
        }
        return wheels;
    }
};

TEST_F(SlidePlayTest, ASlideCoversOneCellAtItsSpeedAndNeverOvershoots) {
    int slides = 0;
    SlideAnimWheel* wheel = addWheel(&slides);
    struct Case {
        bool down;
        float start;
        float end;
    };
    // One wheel serves both cases, so the second also checks that a finished wheel can slide
    // again.
    for (const Case& slide : {Case{true, 0.0f, -72.0f}, Case{false, -72.0f, 0.0f}}) {
        slides = 0;
        if (slide.down) {
            wheel->slideDown({1, 2, 3, 4}, 0, 3.0f);
        } else {
            wheel->slideUp({1, 2, 3, 4}, 0, 3.0f);
        }
        EXPECT_TRUE(wheel->m_isSliding) << "a slide without delay starts at once";
        EXPECT_FLOAT_EQ(wheel->m_offset, slide.start);
        // A cell is 216 / 3 = 72 points high and speed 3 covers it in 24 frames, so after 23 the
        // slide must not have reported yet.
        for (int frame = 1; frame < 24; ++frame) {
            director().runFrames(1);
            EXPECT_EQ(slides, 0) << frame;
            EXPECT_GE(wheel->m_offset, -72.0f);
            EXPECT_LE(wheel->m_offset, 0.0f);
        }
        director().runFrames(1);
        EXPECT_EQ(slides, 1);
        EXPECT_FLOAT_EQ(wheel->m_offset, slide.end);
        EXPECT_FLOAT_EQ(wheel->getContentOffset().y, slide.end);
        EXPECT_EQ(visibleCentres(*wheel), (std::vector<float>{36, 108, 180})) << "three whole cells at rest";
        director().runFrames(30);
        EXPECT_EQ(slides, 1);
    }

    slides = 0;
    wheel->slideDown({1, 2, 3, 4}, 0.5f, 3.0f);
    director().runFrames(20);
    EXPECT_FALSE(wheel->m_isSliding) << "waits for its delay";
    // Removal from the scene may drop the last other reference; this one keeps the wheel alive so
    // that its call-back can be read afterwards.
    const engine::RefPtr<SlideAnimWheel> kept = wheel;
    wheel->removeFromParent();
    EXPECT_FALSE(wheel->m_slideCallBack);
}

// Only the second result carries the win and its line. The coin total is the start less one bet
// plus the win, as the server would report it after both results.
Json::Value twoResults(const Matrix& first, const Matrix& second, int win) {
    Json::Value last = result(second, win, win);
    addLine(last, {1, 1, 1}, {1, 1, 1}, win);
    return answer({result(first), last}, MachineTest::kStartCoins - MachineTest::kFirstBet + win);
}

TEST_F(SlidePlayTest, CherrySlidesReelOneDownAndReelTwoUpAndEndsOnTheSecondResult) {
    CherrySlots* machine = addMachine<CherrySlots>();
    const Matrix first = {{5, 2, 13}, {6, 3, 13}, {4, 13, 1}};
    const Matrix second = {{13, 5, 2}, {3, 13, 9}, {4, 13, 1}};
    scriptSpin("lanternaCherry", twoResults(first, second, 80));
    machine->onClkSpin();
    awaitAnswer(*machine);
    EXPECT_EQ(machine->m_pendingReels, 3);
    ASSERT_GE(framesUntil([&]() -> bool { return sliding(*machine)[0]; }), 0);
    EXPECT_EQ(sliding(*machine), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(machine->m_columns[0]->m_cells[0]->m_symbol->isVisible()) << "the reel hides under its wheel";
    EXPECT_TRUE(machine->m_wheels[0]->m_direction == 1);
    ASSERT_GE(framesUntil([&] { return machine->m_wheels[1]->m_isSliding; }), 0);
    EXPECT_EQ(machine->m_wheels[1]->m_direction, 0);
    ASSERT_GE(awaitIdle(*machine), 0);
    EXPECT_EQ(played("sound/slidestop.mp3"), 2u);
    EXPECT_EQ(visibleColumn(*machine->m_columns[0]), second[0]);
    EXPECT_EQ(visibleColumn(*machine->m_columns[1]), second[1]);
    EXPECT_EQ(visibleColumn(*machine->m_columns[2]), second[2]);
    EXPECT_EQ(sliding(*machine), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(machine->m_columns[0]->m_cells[0]->m_symbol->isVisible());
    EXPECT_EQ(countedWin(*machine), 80);
    EXPECT_EQ(effectsOnLayer(*machine), 1u) << "the second result's line, its blanks unlit";
}

TEST_F(SlidePlayTest, HighFiveSlidesEveryReelThatStoppedWithAnEmptyMiddleRow) {
    HighFiveSlots* machine = addMachine<HighFiveSlots>();
    // The blank is 7. Reels one and three stop with it in the middle row, and one cell down brings
    // their 1 and 4 there; reel two already has its 3 in the middle.
    const Matrix first = {{1, 7, 2}, {7, 3, 7}, {4, 7, 5}};
    const Matrix second = {{7, 1, 7}, {7, 3, 7}, {7, 4, 7}};
    scriptSpin("lanternaHighfive", twoResults(first, second, 60));
    machine->onClkSpin();
    awaitAnswer(*machine);
    int slidesSeen[3] = {0, 0, 0};
    const int frames = framesUntil([&] {
        for (std::size_t reel = 0; reel < 3; ++reel) {
            // Counts the frames each wheel spends sliding. Reel two must stay at 0 for the whole
            // spin, which a look at the end state alone would not show.
            slidesSeen[reel] += machine->m_wheels[reel]->m_isSliding ? 1 : 0;
        }
        return !machine->m_isSpinning;
    });
    ASSERT_GE(frames, 0);
    EXPECT_GT(slidesSeen[0], 20);
    EXPECT_EQ(slidesSeen[1], 0);
    EXPECT_GT(slidesSeen[2], 20);
    ASSERT_GE(awaitIdle(*machine), 0);
    EXPECT_EQ(visibleColumn(*machine->m_columns[0]), second[0]);
    EXPECT_EQ(visibleColumn(*machine->m_columns[2]), second[2]);
    EXPECT_EQ(machine->m_pendingReels, 0);
}

TEST_F(SlidePlayTest, WithOneResultNoReelSlidesAndTheSpinEndsAfterTheThirdStop) {
    HighFiveSlots* machine = addMachine<HighFiveSlots>();
    // All three middle rows are blank here, the state that makes reels slide in the test above;
    // without a second result to slide to, they stay put.
    scriptSpin("lanternaHighfive", answer({result({{1, 7, 2}, {7, 7, 7}, {4, 7, 5}})}, kStartCoins - kFirstBet));
    machine->onClkSpin();
    awaitAnswer(*machine);
    ASSERT_GE(awaitIdle(*machine), 0);
    EXPECT_EQ(played("sound/slidestop.mp3"), 0u);
    EXPECT_EQ(machine->m_pendingReels, 0);
    EXPECT_TRUE(m_log->contains("highfive succeed"));
}

}  // namespace
