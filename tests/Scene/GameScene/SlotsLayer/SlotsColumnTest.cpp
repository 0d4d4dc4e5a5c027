// The reel on the real art: its band geometry, speed per frame, deceleration cells, overshoot,
// stop call-back and what it shows once at rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Scene/GameScene/SlotsLayer/SlotsColumn.h"
#include "SlotsTestSupport.h"
#include "engine/base/Value.h"
#include "engine/graphics/SpriteFrameCache.h"

using slots_testing::visibleColumn;

namespace {

// Drives one reel through its whole cycle of rest, start, rolling, delayed stop, deceleration,
// settling and call-back, and compares its offset with exact figures after chosen frames. The
// offset falls as the band rolls, and the band position at the window's bottom edge is the whole
// part of -offset / 72. At rest the offset is half a cell past a position p, so the window shows
// positions p + 1 to p + 3, listed from the top down. Tests run one frame after adding the reel
// and before start().
const std::vector<int> kStrip = {6, 7, 5, 7, 1, 7, 4, 7, 5, 7, 4, 7, 2, 7, 3, 7, 6, 7, 2, 7};
constexpr float kCell = 72.0f;

class SlotsColumnTest : public slots_testing::SlotsSceneTest {
protected:
    void SetUp() override {
        SlotsSceneTest::SetUp();
        ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile("ui/classic/classic.plist"));
    }

    SlotsColumn* addReel(const std::vector<int>& strip) {
        SlotsColumn* reel = SlotsColumn::create({150, 216}, 3, slots_testing::symbolImages("classic", 7), strip,
                                                "classic_item_7.png", 7);
        reel->setPosition(480, 320);
        scene()->addChild(reel);
        // The 4 is an arbitrary reel number handed to the call-back; finding it in `m_stops` shows
        // both that the reel reported and that it passed its own number on.
        reel->setStopedCallBack(engine::CallFuncO::create(
            [this](engine::Ref* index) { m_stops.push_back(static_cast<engine::Integer*>(index)->getValue()); },
            engine::Integer::create(4)));
        return reel;
    }

    std::vector<int> m_stops;
};

TEST_F(SlotsColumnTest, AtRestShowsBandPositionsOneToThree) {
    SlotsColumn* reel = addReel(kStrip);
    director().runFrames(1);
    // With the window's bottom edge at 36, position 0 ends just below it and positions 1 to 3 fill
    // the 216 points, which reads 7, 5, 7 from the top.
    EXPECT_FLOAT_EQ(reel->m_offset, -kCell / 2);
    EXPECT_EQ(visibleColumn(*reel), (std::vector<int>{kStrip[3], kStrip[2], kStrip[1]}));
    EXPECT_TRUE(reel->m_isRollStoped);
    EXPECT_TRUE(m_stops.empty());
}

TEST_F(SlotsColumnTest, RollsFortyPointsPerFrame) {
    SlotsColumn* reel = addReel(kStrip);
    director().runFrames(1);
    reel->start();
    EXPECT_FALSE(reel->m_isRollStoped);
    // Read after start(), so the difference covers nothing but the 90 rolled frames.
    const float before = reel->m_offset;
    director().runFrames(90);
    EXPECT_FLOAT_EQ(reel->m_offset, before - 90 * SlotsColumn::kRollStep);
    // The window follows the offset one frame behind: it is set, then the band moves on.
    EXPECT_FLOAT_EQ(reel->getContentOffset().y, reel->m_offset + SlotsColumn::kRollStep);
}

TEST_F(SlotsColumnTest, StopsAfterItsDelayDeceleratesOverFiveCellsAndLandsOnTheColumn) {
    SlotsColumn* reel = addReel(kStrip);
    director().runFrames(1);
    reel->start();
    director().runFrames(20);
    reel->stop({1, 2, 3}, 0.5f);
    // A delay of 0.5 s is 30 frames: after 29 the reel must still roll, and the next one stops it.
    director().runFrames(29);
    EXPECT_TRUE(reel->m_isRolling);
    director().runFrames(1);
    ASSERT_FALSE(reel->m_isRolling);
    const int stopIndex = reel->m_stopIndex;
    // The stop ran in the scheduler, before this frame's draw moved the band on by one step.
    EXPECT_EQ(stopIndex, static_cast<int>(-(reel->m_offset + SlotsColumn::kRollStep) / kCell) + 5);

    // Each decelerating frame moves (S - c) * h / 30 + h / 4, c the bottom visible position.
    int frames = 0;
    // Ends when the bottom position reaches the stop position; the limit of 100 keeps a reel that
    // never arrives from hanging the test.
    while (reel->m_stopIndex != static_cast<int>(-reel->m_offset / kCell) && frames < 100) {
        const float offset = reel->m_offset;
        const int bottom = static_cast<int>(-offset / kCell);
        director().runFrames(1);
        ++frames;
        EXPECT_FLOAT_EQ(reel->m_offset, offset - ((stopIndex - bottom) * kCell / 30 + kCell / 4)) << frames;
    }
    // With five cells to go a frame moves 5 * 72 / 30 + 18 = 30 points, with one to go 2.4 + 18 =
    // 20.4. Five cells are 360 points, which is 12 frames at the faster step and about 17.6 at the
    // slower, hence the two bounds.
    EXPECT_GE(frames, 12);
    EXPECT_LE(frames, 18);

    // Snapped half a cell low, risen in 0.1 s, reported 0.1 s later.
    director().runFrames(1);
    EXPECT_FLOAT_EQ(reel->m_offset, -stopIndex * kCell - kCell / 2);
    // Settled and stopped are separate states: the reel has its final offset here, but it counts
    // as stopped only once it has risen and reported.
    EXPECT_TRUE(reel->m_isSettled);
    EXPECT_FALSE(reel->m_isRollStoped);
    director().runFrames(5);
    EXPECT_TRUE(m_stops.empty());
    EXPECT_FALSE(reel->m_isRollStoped);
    // 0.1 s is 6 frames. The checks sit at 5 and 7, so the report may fall on either frame between
    // them.
    director().runFrames(2);
    EXPECT_TRUE(reel->m_isRollStoped);
    EXPECT_EQ(m_stops, std::vector<int>{4});
    EXPECT_EQ(visibleColumn(*reel), (std::vector<int>{1, 2, 3}));
    director().runFrames(30);
    EXPECT_EQ(m_stops.size(), 1u);
    EXPECT_EQ(visibleColumn(*reel), (std::vector<int>{1, 2, 3}));
}

// Whether the cells cover the whole window, bottom to top.
bool windowCovered(const SlotsColumn& reel) {
    std::vector<std::pair<float, float>> spans;
    const float bottom = -reel.getContentOffset().y;
    for (const SlotsItem* cell : reel.m_cells) {
        const float centre = cell->getPositionY() - bottom;
        spans.emplace_back(centre - kCell / 2, centre + kCell / 2);
    }
    std::sort(spans.begin(), spans.end());
    float covered = 0.0f;
    for (const auto& [low, high] : spans) {
        // A gap matters only inside the window: if the cover already reaches the top, a later hole
        // between cells above it is harmless. The 0.01 absorbs float rounding where two cells
        // meet.
        if (low > covered + 0.01f) {
            return covered >= 3 * kCell;
        }
        // The maximum keeps the cover at 0 for cells that lie wholly below the window, whose upper
        // edge is negative.
        covered = std::max(covered, high);
    }
    return covered >= 3 * kCell - 0.01f;
}

TEST_F(SlotsColumnTest, NoGapOpensBetweenTheCellsWhenASpinStarts) {
    SlotsColumn* reel = addReel(kStrip);
    director().runFrames(1);
    // The first spin starts from the strip's resting place, the later ones from a landed column,
    // which is a different state of the band.
    for (int spin = 0; spin < 3; ++spin) {
        SCOPED_TRACE("spin " + std::to_string(spin));
        const std::vector<int> before = visibleColumn(*reel);
        reel->start();
        // Compared before any frame runs, so a jump made by start() itself would show.
        EXPECT_EQ(visibleColumn(*reel), before) << "starting moves nothing on screen";
        for (int frame = 0; frame < 20; ++frame) {
            director().runFrames(1);
            EXPECT_TRUE(windowCovered(*reel)) << "frame " << frame;
        }
        reel->stop({1, 2, 3}, 0.0f);
        director().runFrames(60);
        EXPECT_EQ(visibleColumn(*reel), (std::vector<int>{1, 2, 3}));
    }
}

// How each cell of the reel's window is drawn: 'B' a blurred symbol, 'S' a sharp one, '-' the
// sharp blank (the blank has no blurred picture), '?' anything else; bottom row first.
std::string drawnWindow(const SlotsColumn& reel) {
    const engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    std::string drawn;
    const float bottom = -reel.getContentOffset().y;
    for (const SlotsItem* cell : reel.m_cells) {
        const float centre = cell->getPositionY() - bottom;
        if (centre < 0 || centre >= reel.m_rows * kCell) {
            continue;
        }
        const int symbol = slots_testing::symbolOf(reel, *cell);
        const std::string& image = reel.m_images.at(symbol).image;
        const engine::SpriteFrame* frame = cell->m_symbol->getSpriteFrame();
        drawn += frame == frames.spriteFrameByName(SlotsItem::blurredFrameName(image)) ? 'B'
                 : frame != frames.spriteFrameByName(image)                               ? '?'
                 : symbol == 7                                                            ? '-'
                                                                                          : 'S';
    }
    return drawn;
}

TEST_F(SlotsColumnTest, FullSpeedDrawsBlurredSymbolsAndTheStopBringsSharpOnesBack) {
    SlotsColumn* reel = addReel(kStrip);
    director().runFrames(1);
    EXPECT_EQ(drawnWindow(*reel).find_first_not_of("S-"), std::string::npos) << drawnWindow(*reel);
    reel->start();
    for (int frame = 0; frame < 40; ++frame) {
        director().runFrames(1);
        const std::string drawn = drawnWindow(*reel);
        EXPECT_EQ(drawn.find_first_not_of("B-"), std::string::npos) << "frame " << frame << ": " << drawn;
        EXPECT_NE(drawn.find('B'), std::string::npos) << "frame " << frame << ": " << drawn;
    }
    reel->stop({1, 2, 3}, 0.0f);
    EXPECT_EQ(drawnWindow(*reel).find_first_not_of("S-"), std::string::npos) << "sharp from the stop on";
    for (int frame = 0; frame < 40; ++frame) {
        director().runFrames(1);
        const std::string drawn = drawnWindow(*reel);
        EXPECT_EQ(drawn.find_first_not_of("S-"), std::string::npos) << "frame " << frame << ": " << drawn;
    }
    EXPECT_EQ(visibleColumn(*reel), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(reel->m_isRollStoped);
}

TEST_F(SlotsColumnTest, EveryMachineHasABlurredPictureOfEverySymbolButTheBlank) {
    for (const auto& [key, pictures, blank] : std::vector<std::tuple<std::string, int, int>>{
             {"diamond", 7, 5}, {"cherry", 13, 13}, {"dice", 7, 7}, {"sicbo", 5, 5}, {"royal", 8, 8}}) {
        ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile("ui/" + key + "/" + key + ".plist"));
        for (int id = 1; id <= pictures; ++id) {
            const std::string blurred = SlotsItem::blurredFrameName(key + "_item_" + std::to_string(id) + ".png");
            EXPECT_EQ(engine::SpriteFrameCache::shared().spriteFrameByName(blurred) != nullptr, id != blank) << blurred;
        }
    }
}

TEST_F(SlotsColumnTest, StopWithoutDelayDeceleratesAtOnceAndALaterStopReplacesAPendingOne) {
    SlotsColumn* reel = addReel(kStrip);
    director().runFrames(1);
    reel->start();
    director().runFrames(10);
    reel->stop({6, 7, 5}, 0.0f);
    // No frame has run since stop(): without a delay the change to deceleration happens inside the
    // call.
    EXPECT_FALSE(reel->m_isRolling);
    EXPECT_GT(reel->m_stopIndex, 0);

    director().runFrames(60);
    reel->start();
    director().runFrames(3);
    reel->stop({1, 7, 2}, 0.2f);
    reel->stop({4, 7, 3}, 0.5f);
    // Twenty frames pass the first stop's 12 (0.2 s) but not the second's 30 (0.5 s). A reel that
    // still rolls proves that the first was dropped.
    director().runFrames(20);
    EXPECT_TRUE(reel->m_isRolling);
    director().runFrames(60);
    EXPECT_EQ(visibleColumn(*reel), (std::vector<int>{4, 7, 3}));
    // One report per spin, two in all; the replaced stop must not add a third.
    EXPECT_EQ(m_stops.size(), 2u);
}

TEST_F(SlotsColumnTest, AnHourOfRollingKeepsTheBandPreciseAndStillLandsOnTheColumn) {
    SlotsColumn* reel = addReel(kStrip);
    director().runFrames(1);
    reel->start();
    // 60 * 60 * 60 = 216000 frames is one hour at 60 frames a second. Floats grow coarser as they
    // grow larger, so the offset has to be brought back now and then.
    for (int frame = 0; frame < 60 * 60 * 60; ++frame) {
        director().runFrames(1);
        // Allows two strip lengths, 2 * 20 * 72 = 2880 points, beyond the rebase distance. An
        // assert ends the test at the first breach instead of failing on each later frame.
        ASSERT_GE(reel->m_offset, -SlotsColumn::kRebaseDistance - 2 * kStrip.size() * kCell) << frame;
    }
    reel->stop({2, 7, 5}, 0.0f);
    director().runFrames(60);
    EXPECT_EQ(visibleColumn(*reel), (std::vector<int>{2, 7, 5}));
    for (const SlotsItem* cell : reel->m_cells) {
        // A cell's centre lies half a row above the window's bottom edge, or whole rows above that.
        const float row = (cell->getPositionY() + reel->m_offset) / kCell - 0.5f;
        EXPECT_NEAR(row, std::round(row), 1e-3) << "cells sit on whole rows";
    }
}

TEST_F(SlotsColumnTest, EmptyStripFillsFromTheImageMapAlsoWhileSpinning) {
    // With no strip to read, the reel has just its seven pictures to choose from.
    SlotsColumn* reel = addReel({});
    director().runFrames(1);
    reel->start();
    std::set<int> seen;
    for (int frame = 0; frame < 120; ++frame) {
        director().runFrames(1);
        // Looks at all cells, also those outside the window, since they come into view later.
        for (const SlotsItem* cell : reel->m_cells) {
            seen.insert(slots_testing::symbolOf(*reel, *cell));
        }
    }
    EXPECT_EQ(seen.count(0), 0u) << "a cell showed no picture of the map";
    EXPECT_GE(seen.size(), 4u);
    for (int symbol : seen) {
        EXPECT_GE(symbol, 1);
        EXPECT_LE(symbol, 7);
    }
}

TEST_F(SlotsColumnTest, ResetReplacesTheSettledSymbolsInPlaceAndShowsThem) {
    SlotsColumn* reel = addReel(kStrip);
    director().runFrames(1);
    reel->start();
    director().runFrames(10);
    reel->stop({1, 2, 3}, 0.0f);
    director().runFrames(60);
    // Hiding first makes the test show that reset() both swaps the symbols and makes them visible
    // again. No frame runs in between, so both must happen within the call.
    reel->hideAllItem();
    reel->reset({4, 5, 6});
    EXPECT_EQ(visibleColumn(*reel), (std::vector<int>{4, 5, 6}));
    for (const SlotsItem* cell : reel->m_cells) {
        EXPECT_TRUE(cell->m_symbol->isVisible());
    }
}

TEST_F(SlotsColumnTest, AnUnknownSymbolKeepsTheCellsPicture) {
    SlotsColumn* reel = addReel(kStrip);
    director().runFrames(1);
    reel->start();
    director().runFrames(10);
    // The picture map ends at 7, so 99 has no picture. Its neighbours must land as asked, and the
    // middle cell must still show some known picture, not an empty one.
    reel->stop({1, 99, 3}, 0.0f);
    director().runFrames(60);
    const std::vector<int> shown = visibleColumn(*reel);
    EXPECT_EQ(shown[0], 1);
    EXPECT_NE(shown[1], 0);
    EXPECT_EQ(shown[2], 3);
}

}  // namespace
