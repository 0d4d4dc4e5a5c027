// The selector: machines made by id in the server's order, the sideways slide in both
// directions, and what it does with lists it cannot fully show.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Data/DataCenter.h"
#include "MachineTest.h"
#include "Scene/GameScene/SlotsLayer/AmericaSlots.h"
#include "Scene/GameScene/SlotsLayer/BombSlots.h"
#include "Scene/GameScene/SlotsLayer/CherrySlots.h"
#include "Scene/GameScene/SlotsLayer/ChipSlots.h"
#include "Scene/GameScene/SlotsLayer/ClassicSlots.h"
#include "Scene/GameScene/SlotsLayer/CloverSlots.h"
#include "Scene/GameScene/SlotsLayer/DiamondSlots.h"
#include "Scene/GameScene/SlotsLayer/DiceSlots.h"
#include "Scene/GameScene/SlotsLayer/EquationSlots.h"
#include "Scene/GameScene/SlotsLayer/FlashSlots.h"
#include "Scene/GameScene/SlotsLayer/FruitSlots.h"
#include "Scene/GameScene/SlotsLayer/HighFiveSlots.h"
#include "Scene/GameScene/SlotsLayer/MoneySlots.h"
#include "Scene/GameScene/SlotsLayer/RedHotSlots.h"
#include "Scene/GameScene/SlotsLayer/RoyalSlots.h"
#include "Scene/GameScene/SlotsLayer/SSevenSlots.h"
#include "Scene/GameScene/SlotsLayer/SWheelSlots.h"
#include "Scene/GameScene/SlotsLayer/SicboSlots.h"
#include "Scene/GameScene/SlotsLayer/LineSlots.h"
#include "Widget/GGButton.h"
#include "Scene/GameScene/SlotsLayer/SlotsMachineLayer.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/graphics/TextureCache.h"

namespace {

using namespace slots_testing;

// Exercises the machine selector and then the reel strips of the whole catalogue. The selector
// shows one machine out of a list held by the data centre; a button creates a neighbour off
// screen, slides both machines sideways and swaps them after a short pause, and until then further
// presses are ignored. preslots() moves forward in the list and nextslots() backward, with
// wrap-around at both ends. The last test needs no scene and compares each machine's static data
// with a table.
class SlotsMachineLayerTest : public MachineTest {
protected:
    SlotsMachineLayer* addSelector(const std::vector<int>& ids) {
        // The data centre is shared, so ids left by an earlier test have to go, and the list must
        // be complete before the selector is created.
        DataCenter::getInstance()->m_slotsOrder.clear();
        for (int id : ids) {
            DataCenter::getInstance()->m_slotsOrder.push_back({id, id == 115 ? "NEW" : ""});
        }
        SlotsMachineLayer* selector = SlotsMachineLayer::create();
        selector->setPosition(480, 320);
        scene()->addChild(selector);
        director().runFrames(1);
        return selector;
    }
};

TEST_F(SlotsMachineLayerTest, PreviousBringsInTheNextMachineFromTheRightAndNextThePreviousFromTheLeft) {
    SlotsMachineLayer* selector = addSelector({113, 115, 101});
    ASSERT_NE(selector->m_nowSlot, nullptr);
    EXPECT_EQ(selector->m_nowSlot->m_machineId, 113);
    EXPECT_TRUE(m_log->contains("(480.00, 320.00)"));
    EXPECT_EQ(selector->getCurrentSlotsPaytable(), "ui/classic/classic_paytable.png");

    BasicSlots* leaving = selector->m_nowSlot;
    // Moves from index 0 to 1, so 115 enters one screen width, 960 points, to the right of the
    // resting place at 480.
    selector->preslots();
    ASSERT_NE(selector->m_newNowSlot, nullptr);
    BasicSlots* coming = selector->m_newNowSlot;
    EXPECT_EQ(coming->m_machineId, 115);
    EXPECT_FLOAT_EQ(coming->getPositionX(), 480 + 960);
    EXPECT_TRUE(selector->m_isMoving);
    // Both calls arrive during the slide and must change nothing; the index of 1 checked after the
    // swap shows that neither was stored for later.
    selector->preslots();
    selector->nextslots();
    director().runFrames(15);
    // The slide takes half a second, 30 frames, so 15 is halfway: the newcomer has gone from 1440
    // to 960 and the old machine from 480 to 0. The tolerance of 40 is a little over one frame's
    // travel of 960 / 30 = 32.
    EXPECT_NEAR(coming->getPositionX(), 480 + 480, 40);
    EXPECT_NEAR(leaving->getPositionX(), 0, 40);
    director().runFrames(16);
    EXPECT_FLOAT_EQ(coming->getPositionX(), 480);
    EXPECT_EQ(selector->m_nowSlot, leaving) << "the swap ends 0.1 s after the slide";
    // These frames cover the 0.1 s pause, after which the swap makes the newcomer current and
    // removes the old machine. `leaving` is not read again from here on.
    director().runFrames(6);
    EXPECT_FALSE(selector->m_isMoving);
    EXPECT_EQ(selector->m_nowSlot, coming);
    EXPECT_EQ(selector->m_index, 1);
    EXPECT_EQ(selector->getChildrenCount(), 1u) << "the old machine is gone";
    EXPECT_TRUE(coming->m_canSpin && coming->m_canNext && !coming->m_isSwapLocked);
    EXPECT_EQ(selector->getCurrentSlotsPaytable(), "ui/bomb/bomb_paytable.png");

    // Back from index 1 to 0. The machine enters from the left, and two frames in it is still left
    // of the screen's edge.
    selector->nextslots();
    director().runFrames(2);
    BasicSlots* previous = selector->m_newNowSlot;
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->m_machineId, 113);
    EXPECT_LT(previous->getPositionX(), 0);
    // Forty frames outlast the 30 of the slide and the 6 of the pause, so the next press finds the
    // selector free.
    director().runFrames(40);
    // Backward from index 0, which has no entry before it, leads to index 2.
    selector->nextslots();
    director().runFrames(40);
    EXPECT_EQ(selector->m_nowSlot->m_machineId, 101) << "next from the first entry wraps to the last";
    EXPECT_EQ(selector->m_index, 2);
}

TEST_F(SlotsMachineLayerTest, TheRemotesActionsReachTheCurrentMachine) {
    SlotsMachineLayer* selector = addSelector({113, 115});
    BasicSlots* machine = selector->m_nowSlot;
    ASSERT_NE(machine, nullptr);
    // The lowest bet is 10 and the next steps are 20 and 50, so two raises give 50 and one step
    // back gives 20. That 20 is the bet both spins below send and pay.
    selector->addBet();
    selector->addBet();
    EXPECT_EQ(machine->getBet(), 50);
    selector->reduceBet();
    EXPECT_EQ(machine->getBet(), 20);
    selector->showAutoSpin();
    EXPECT_TRUE(machine->m_autoSpinBtn->isVisible());
    EXPECT_FALSE(machine->m_spinBtn->isVisible());
    selector->showSpin();
    EXPECT_TRUE(machine->m_spinBtn->isVisible());

    // The spin button sits right of the bet button, the machine buttons left of it, all on screen.
    const engine::Vec2 spin = selector->getSpinPos();
    const engine::Vec2 bet = selector->getBetPos();
    EXPECT_GT(spin.x, bet.x);
    EXPECT_LT(selector->getPrevPos().x, selector->getNextPos().x);
    EXPECT_LT(selector->getNextPos().x, bet.x);
    for (const engine::Vec2& point : {spin, bet, selector->getPrevPos(), selector->getNextPos()}) {
        EXPECT_TRUE(engine::Rect(0, 0, 960, 640).containsPoint(point)) << point.x << ", " << point.y;
    }

    // The answer must be scripted before the spin that asks for it.
    scriptSpin("lanternaClassic", answer({result({{1, 7, 2}, {3, 7, 4}, {5, 7, 6}})}, kStartCoins - 20));
    selector->spin();
    EXPECT_TRUE(machine->m_isSpinning);
    awaitAnswer(*machine);
    EXPECT_EQ(m_server->requests().back().query, "bet=20&uid=7001&token=t0k3n");
    ASSERT_GE(awaitIdle(*machine), 0);

    scriptSpin("lanternaClassic", answer({result({{1, 7, 2}, {3, 7, 4}, {5, 7, 6}})}, kStartCoins - 40));
    selector->autospin();
    EXPECT_EQ(machine->m_autoSpin, 1);
    awaitAnswer(*machine);
    // Pressed while the reels still turn: it ends auto-spin but does not change the machine. Had
    // it moved, it would have wrapped to 115, and the preslots() below would then lead back to
    // 113.
    selector->nextslots();
    EXPECT_EQ(machine->m_autoSpin, 0) << "a machine button ends auto-spin";
    ASSERT_GE(awaitIdle(*machine), 0);
    // Gives a further automatic spin a second and a half to start; the request count must stay at
    // the two made so far.
    director().runFrames(90);
    EXPECT_EQ(m_server->requestCount(), 2u);
    selector->preslots();
    director().runFrames(40);
    EXPECT_EQ(selector->m_nowSlot->m_machineId, 115);
    EXPECT_EQ(selector->m_nowSlot->getBet(), 10) << "a machine opens on the lowest bet";
}

TEST_F(SlotsMachineLayerTest, WithOneMachineNeitherButtonDoesAnything) {
    SlotsMachineLayer* selector = addSelector({120});
    BasicSlots* only = selector->m_nowSlot;
    ASSERT_NE(only, nullptr);
    // In a list of one, either direction would wrap to the machine already shown, so no second one
    // is created and the current one stays usable.
    selector->preslots();
    selector->nextslots();
    director().runFrames(60);
    EXPECT_EQ(selector->m_nowSlot, only);
    EXPECT_EQ(selector->m_newNowSlot, nullptr);
    EXPECT_TRUE(only->m_canSpin && only->m_canPrev);
}

TEST_F(SlotsMachineLayerTest, AnIdWithoutAMachineMakesNoneAndTheListSkipsIt) {
    // Neither 106 nor 107 has a machine. On opening, the selector passes over 106 and shows 119,
    // the first entry it can create.
    SlotsMachineLayer* selector = addSelector({106, 119, 107});
    EXPECT_TRUE(m_log->contains("id = 106, no such slots yet"));
    ASSERT_NE(selector->m_nowSlot, nullptr);
    EXPECT_EQ(selector->m_nowSlot->m_machineId, 119);
    EXPECT_EQ(selector->createSlotsById(107), nullptr);

    // The entry after 119 is 107, for which no machine can be made. The move is given up with a
    // log entry, and the locks on the current machine must be released or it could not be played
    // again.
    selector->preslots();
    director().runFrames(40);
    EXPECT_TRUE(m_log->contains("Assert failed: m_newNowSlot can not be NULL"));
    EXPECT_EQ(selector->m_nowSlot->m_machineId, 119) << "the current machine stays and is free again";
    EXPECT_TRUE(selector->m_nowSlot->m_canSpin && !selector->m_nowSlot->m_isSwapLocked);
}

// Whether the texture cache holds `name`, giving the decoding threads until `seconds` have gone.
bool decodedWithin(const std::string& name, double seconds) {
    return engine::Director::shared().runUntil(
        [&name] { return engine::TextureCache::shared().textureForName(name) != nullptr; }, seconds);
}

TEST_F(SlotsMachineLayerTest, TheMachinesEitherButtonBringsInAndTheOnesAfterThemAreDecodedBeforeTheSlide) {
    engine::SpriteFrameCache::shared().removeSpriteFrames();
    engine::TextureCache::shared().removeAllTextures();
    SlotsMachineLayer* selector = addSelector({113, 115, 101, 118, 104, 105});
    EXPECT_EQ(engine::TextureCache::shared().textureForName("ui/bomb/bomb.pvr.ccz"), nullptr)
        << "the scene's entrance goes first";
    director().runFor(SlotsMachineLayer::kNeighboursAfterSeconds);
    EXPECT_TRUE(decodedWithin("ui/bomb/bomb.pvr.ccz", 10.0)) << "previous brings in the next entry";
    EXPECT_TRUE(decodedWithin("ui/cherry/cherry.pvr.ccz", 10.0)) << "next brings in the last entry";
    EXPECT_TRUE(decodedWithin("ui/diamond/diamond.pvr.ccz", 10.0)) << "the next but one";
    EXPECT_TRUE(decodedWithin("ui/clover/clover.pvr.ccz", 10.0)) << "the last but one";
    EXPECT_EQ(engine::TextureCache::shared().textureForName("ui/fruit/fruit.pvr.ccz"), nullptr) << "three away";

    selector->preslots();
    director().runFrames(40);
    ASSERT_EQ(selector->m_nowSlot->m_machineId, 115);
    EXPECT_TRUE(decodedWithin("ui/fruit/fruit.pvr.ccz", 10.0)) << "the new machine's next but one";
    EXPECT_FALSE(m_log->contains("not found"));
}

TEST_F(SlotsMachineLayerTest, ASlideRightAfterTheLastFindsItsMachineDecodedBeforeItsKey) {
    engine::SpriteFrameCache::shared().removeSpriteFrames();
    engine::TextureCache::shared().removeAllTextures();
    SlotsMachineLayer* selector = addSelector({113, 115, 101, 118, 104, 105});
    director().runFor(SlotsMachineLayer::kNeighboursAfterSeconds);
    ASSERT_TRUE(decodedWithin("ui/bomb/bomb.pvr.ccz", 10.0));
    ASSERT_TRUE(decodedWithin("ui/diamond/diamond.pvr.ccz", 10.0)) << "two away, decoded before the first key";
    selector->preslots();
    ASSERT_TRUE(director().runUntil([&] { return !selector->m_isMoving; }, 10.0));
    ASSERT_EQ(selector->m_nowSlot->m_machineId, 115);
    // At once: the machine after it is in the caches, not decoded in this key's frame.
    selector->preslots();
    EXPECT_TRUE(selector->m_isMoving);
    ASSERT_NE(selector->m_newNowSlot, nullptr);
    EXPECT_EQ(selector->m_newNowSlot->m_machineId, 101);
    ASSERT_TRUE(director().runUntil([&] { return !selector->m_isMoving; }, 10.0));
    EXPECT_EQ(selector->m_nowSlot->m_machineId, 101);
    EXPECT_TRUE(decodedWithin("ui/fruit/fruit.pvr.ccz", 10.0));
    EXPECT_FALSE(m_log->contains("not found"));
}

TEST_F(SlotsMachineLayerTest, EveryMachineOfTheCatalogueOpensWithItsReelsAndKeys) {
    const std::vector<int> ids = {101, 102, 103, 104, 105, 108, 109, 110, 111,
                                  112, 113, 114, 115, 116, 117, 118, 119, 120};
    SlotsMachineLayer* selector = addSelector(ids);
    for (std::size_t position = 0; position < ids.size(); ++position) {
        ASSERT_NE(selector->m_nowSlot, nullptr);
        EXPECT_EQ(selector->m_nowSlot->m_machineId, ids[position]);
        EXPECT_EQ(selector->m_nowSlot->m_columns.size(), 3u);
        // The cast is unchecked, so each machine in this list must derive from LineSlots. The
        // loaded pictures have to match the number its data declares.
        EXPECT_EQ(selector->m_nowSlot->m_images.size(),
                  static_cast<std::size_t>(static_cast<LineSlots*>(selector->m_nowSlot)->machineData().pictures));
        // One step per id, so the last round wraps from the final entry to the first, which the
        // check after the loop relies on.
        selector->preslots();
        director().runFrames(40);
    }
    EXPECT_EQ(selector->m_nowSlot->m_machineId, 101) << "round the list and back";
    EXPECT_FALSE(m_log->contains("not found"));
}

// The cabinet's ground colour beside the reel window, where no child is drawn over it.
engine::Color4B cabinetGround(const engine::SpriteFrame& frame) {
    const engine::Rect& rect = frame.rect();
    return frame.texture()->pixelAt(static_cast<int>(rect.minX()) + 40, static_cast<int>(rect.minY()) + 300);
}

TEST_F(SlotsMachineLayerTest, EveryMachineStandsOnACabinetOfItsOwnColour) {
    const std::vector<int> ids = {101, 102, 103, 104, 105, 108, 109, 110, 111,
                                  112, 113, 114, 115, 116, 117, 118, 119, 120};
    SlotsMachineLayer* selector = addSelector(ids);
    const engine::SpriteFrame* house = engine::SpriteFrameCache::shared().spriteFrameByName("slots_bg.png");
    ASSERT_NE(house, nullptr);
    std::map<std::string, std::string> groundOf = {{"house", ""}};
    const auto colourText = [](engine::Color4B c) {
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    };
    groundOf["house"] = colourText(cabinetGround(*house));
    for (std::size_t position = 0; position < ids.size(); ++position) {
        const auto* machine = static_cast<const LineSlots*>(selector->m_nowSlot);
        const std::string& key = machine->machineData().key;
        SCOPED_TRACE(key);
        const engine::SpriteFrame* cabinet = engine::SpriteFrameCache::shared().spriteFrameByName(key + "_cabinet.png");
        ASSERT_NE(cabinet, nullptr);
        EXPECT_EQ(machine->m_panel->getSpriteFrame(), cabinet);
        EXPECT_EQ(machine->m_panel->getContentSize(), house->originalSize()) << "the layout stands on the panel's size";
        const std::string ground = colourText(cabinetGround(*cabinet));
        for (const auto& [other, colour] : groundOf) {
            EXPECT_NE(ground, colour) << "the same ground as " << other;
        }
        groundOf[key] = ground;
        selector->preslots();
        director().runFrames(40);
    }
    EXPECT_EQ(groundOf.size(), ids.size() + 1);
}

}  // namespace

namespace {

// What one machine's strips must contain: their common length and, for each reel, the symbols that
// appear besides the blank.
struct CatalogueEntry {
    int id;
    std::size_t stripLength;
    std::vector<std::set<int>> symbols;
};

// Both ends are included and `more` adds symbols outside the run: range(1, 4, {6, 7}) gives 1, 2,
// 3, 4, 6 and 7.
std::set<int> range(int first, int last, std::set<int> more = {}) {
    for (int id = first; id <= last; ++id) {
        more.insert(id);
    }
    return more;
}

TEST(SlotsCatalogueTest, EveryStripAlternatesASymbolAndTheBlankOverItsMachinesSymbols) {
    const std::vector<CatalogueEntry> catalogue = {
        {101, 40, {range(1, 4, {6, 7}), range(1, 4, {6, 7}), range(1, 4, {6, 7})}},
        {102, 40, {range(1, 4), range(1, 4, {6, 7, 8}), range(1, 4)}},
        {103, 42, {range(1, 6), range(1, 6), range(1, 6)}},
        {104, 40, {range(1, 3, {5, 6}), range(1, 3, {5, 6}), range(1, 3, {5, 6})}},
        {105, 40, {{2, 5, 8, 10}, {3, 6, 9, 10}, {1, 4, 7, 10, 11, 12}}},
        {108, 80, {range(1, 6, {8}), range(1, 6, {8}), range(1, 6, {8})}},
        {109, 40, {range(1, 4, {9, 10}), range(1, 4, {6, 7, 8}), range(1, 4, {9, 10})}},
        {110, 40, {range(1, 6), range(1, 7), range(1, 6)}},
        {111, 40, {range(1, 6), range(1, 6), range(1, 6)}},
        {112, 40, {range(1, 5), range(1, 6), range(1, 5)}},
        {113, 40, {range(1, 6), range(1, 6), range(1, 6)}},
        {114, 40, {range(1, 5), range(1, 8), range(1, 5)}},
        {115, 40, {range(1, 4), range(1, 5), range(1, 4)}},
        {116, 40, {range(1, 3), range(1, 4), range(1, 3)}},
        {117, 40, {range(1, 5), range(1, 6), range(1, 5)}},
        {118, 42, {range(1, 6), range(1, 6), range(1, 6)}},
        {119, 40, {range(1, 7), range(1, 7), range(1, 7)}},
        {120, 40, {range(1, 6), range(1, 6), range(1, 6)}},
    };
    // Holds addresses of the machines' own data, so no strips are copied. The lookup by at()
    // throws for an id missing here, which fails the test instead of yielding a null pointer.
    const std::map<int, const SlotsMachineData*> machines = {
        {101, &DiamondSlots::data()}, {102, &RedHotSlots::data()},   {103, &AmericaSlots::data()},
        {104, &CloverSlots::data()},  {105, &CherrySlots::data()},   {108, &HighFiveSlots::data()},
        {109, &SWheelSlots::data()},  {110, &MoneySlots::data()},    {111, &SSevenSlots::data()},
        {112, &DiceSlots::data()},    {113, &ClassicSlots::data()},  {114, &EquationSlots::data()},
        {115, &BombSlots::data()},    {116, &SicboSlots::data()},    {117, &ChipSlots::data()},
        {118, &FruitSlots::data()},   {119, &RoyalSlots::data()},    {120, &FlashSlots::data()},
    };
    for (const CatalogueEntry& entry : catalogue) {
        const SlotsMachineData& machine = *machines.at(entry.id);
        EXPECT_EQ(machine.id, entry.id);
        for (std::size_t reel = 0; reel < 3; ++reel) {
            SCOPED_TRACE(machine.key + " reel " + std::to_string(reel + 1));
            const std::vector<int>& strip = machine.strips[reel];
            // An assert, because the cell checks below have no meaning on a strip of the wrong
            // length.
            ASSERT_EQ(strip.size(), entry.stripLength);
            std::set<int> symbols;
            for (std::size_t cell = 0; cell < strip.size(); ++cell) {
                // Symbols stand at even positions and blanks at odd ones. As the lengths in the
                // table are even, a strip ends on a blank and starts on a symbol, so the pattern
                // also holds where its end meets its start.
                if (cell % 2 == 1) {
                    EXPECT_EQ(strip[cell], machine.blank) << cell;
                } else {
                    EXPECT_NE(strip[cell], machine.blank) << cell;
                    symbols.insert(strip[cell]);
                }
            }
            // Equality of the sets catches a missing symbol as well as a foreign one, but says
            // nothing about order or how often a symbol occurs.
            EXPECT_EQ(symbols, entry.symbols[reel]);
        }
    }
    // Pins one strip cell by cell, which covers the order and frequency that the sets above leave
    // open. Its first 20 cells are the strip used in the reel's own tests.
    EXPECT_EQ(ClassicSlots::data().strips[0],
              (std::vector<int>{6, 7, 5, 7, 1, 7, 4, 7, 5, 7, 4, 7, 2, 7, 3, 7, 6, 7, 2, 7,
                                6, 7, 1, 7, 2, 7, 3, 7, 1, 7, 5, 7, 2, 7, 3, 7, 1, 7, 1, 7}));
}

}  // namespace
