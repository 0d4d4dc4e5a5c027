// The respin machines play every result of an answer: the marks and pause after the first stop,
// each respin's reels and stop delays, the wins shown between respins, and the particular ends
// of Bomb, Flash and SSeven.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "Data/DataCenter.h"
#include "MachineTest.h"
#include "Scene/GameScene/SlotsLayer/BombSlots.h"
#include "Scene/GameScene/SlotsLayer/ChipSlots.h"
#include "Scene/GameScene/SlotsLayer/DiceSlots.h"
#include "Scene/GameScene/SlotsLayer/FlashSlots.h"
#include "Scene/GameScene/SlotsLayer/MoneySlots.h"
#include "Scene/GameScene/SlotsLayer/SSevenSlots.h"
#include "Scene/GameScene/SlotsLayer/SWheelSlots.h"
#include "Scene/GameScene/SlotsLayer/SicboSlots.h"
#include "Widget/LightNumberLabel.h"

namespace {

using namespace slots_testing;

// Helpers for following a respin series. The respin sound marks the first stop, the columns'
// rolling flags mark the start and slowing of each respin, and a log line marks its end. Times are
// counted in frames at 60 a second, so 1.5 s is 90 frames, with a tolerance of one or two.
class RespinPlayTest : public MachineTest {
protected:
    // Spins, waits for the answer and the first stop; the frames from the answer to the moment
    // every reel rested on result 0.
    int firstStop(BasicSlots& machine) {
        // The sound list keeps growing over the test, so only a rise above this count belongs to
        // the new spin.
        const std::size_t respins = played("sound/respin.mp3");
        machine.onClkSpin();
        awaitAnswer(machine);
        // The second condition ends the wait for an answer that brings no respin; otherwise it
        // would run to its limit and give -1.
        return framesUntil([&] { return played("sound/respin.mp3") > respins || !machine.m_isSpinning; });
    }
    // Which reels are rolling now.
    static std::vector<bool> rolling(const BasicSlots& machine) {
        // Uses the stopped flag, so a reel that is slowing down still counts as rolling;
        // framesUntilStopping looks at the full-speed flag instead.
        std::vector<bool> reels;
        for (const SlotsColumn* column : machine.m_columns) {
            reels.push_back(!column->m_isRollStoped);
        }
        return reels;
    }
    // Frames until `reel` stops rolling at full speed.
    int framesUntilStopping(const BasicSlots& machine, std::size_t reel) {
        return framesUntil([&] { return !machine.m_columns[reel]->m_isRolling; }, 200);
    }
};

TEST_F(RespinPlayTest, ASeriesWithoutAWinBetweenRespinsPausesHalfASecondAndShowsNothing) {
    DiceSlots* machine = addMachine<DiceSlots>();
    Json::Value last = result({{1, 2, 3}, {7, 6, 7}, {2, 3, 4}}, 300, 300);
    addLine(last, {1, 1, 1}, {1, 1, 1}, 300);
    scriptSpin("lanternaDice", answer({result({{1, 7, 2}, {7, 6, 7}, {3, 7, 4}}, 0),
                                       result({{5, 7, 1}, {7, 6, 7}, {2, 7, 3}}, 0), last},
                                      kStartCoins - kFirstBet + 300));
    ASSERT_GE(firstStop(*machine), 0);
    EXPECT_EQ(played("sound/respin.mp3"), 1u);
    ASSERT_EQ(effectsOnLayer(*machine), 1u) << "the held middle symbol is marked";
    EXPECT_EQ(machine->m_effectLayer->getChildren()[0]->getPosition(), machine->buildIconPosition(1));

    // 1.5 s later reels 1 and 3 spin again; reel 2 stays.
    EXPECT_NEAR(framesUntil([&] { return machine->m_columns[0]->m_isRolling; }), 90, 1);
    EXPECT_EQ(rolling(*machine), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(effectsOnLayer(*machine), 0u) << "the marks go when the respin starts";
    EXPECT_NEAR(framesUntilStopping(*machine, 0), 60, 2);
    EXPECT_NEAR(framesUntilStopping(*machine, 2), 18, 2);
    ASSERT_GE(framesUntil([&] { return m_log->contains("onSlotsRespinMachineStoped"); }), 0);
    EXPECT_EQ(visibleColumn(*machine->m_columns[0]), (std::vector<int>{5, 7, 1}));
    EXPECT_EQ(visibleColumn(*machine->m_columns[1]), (std::vector<int>{7, 6, 7}));
    EXPECT_EQ(effectsOnLayer(*machine), 0u);
    const int pause = framesUntil([&] { return machine->m_columns[0]->m_isRolling; });
    EXPECT_NEAR(pause, 30, 1);

    ASSERT_GE(awaitIdle(*machine), 0);
    EXPECT_EQ(m_log->count("respin stop"), 4u);
    EXPECT_EQ(visibleColumn(*machine->m_columns[2]), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(countedWin(*machine), 300);
    EXPECT_TRUE(m_log->contains("300"));
    EXPECT_EQ(effectsOnLayer(*machine), 3u);
    EXPECT_TRUE(machine->m_canSpin && machine->m_canNext);

    // The normal stop call-backs are back: a plain spin ends like a line machine's.
    scriptSpin("lanternaDice", answer({result({{1, 7, 2}, {3, 7, 4}, {5, 7, 1}})}, kStartCoins));
    machine->onClkSpin();
    awaitAnswer(*machine);
    ASSERT_GE(awaitIdle(*machine), 0);
    EXPECT_EQ(m_log->count("respin stop"), 4u);
    EXPECT_EQ(played("sound/respin.mp3"), 1u);
}

// The middle result of three pays, so the pause before the second respin is 90 frames instead of
// 30, and its line stays lit for that time.
TEST_F(RespinPlayTest, AWinBetweenRespinsIsLitCountedUpAndHeldForOneAndAHalfSeconds) {
    SWheelSlots* machine = addMachine<SWheelSlots>();
    // The total of 120 includes the first result's 20. The label is checked against this running
    // total.
    Json::Value middle = result({{9, 5, 9}, {5, 6, 5}, {9, 5, 9}}, 120, 120);
    // Only reels 1 and 3 are chosen, so two highlights are expected and the second lies on reel
    // index 2.
    addLine(middle, {0, 1, 0}, {1, 0, 1}, 120);
    scriptSpin("lanternaSWheel", answer({result({{1, 5, 2}, {5, 6, 5}, {3, 5, 4}}, 20, 20), middle,
                                         result({{1, 5, 2}, {5, 6, 5}, {3, 5, 4}}, 120)},
                                        kStartCoins - kFirstBet + 120));
    ASSERT_GE(firstStop(*machine), 0);
    // The first result's win counts up over 1 s: 20 in steps of 1 a frame.
    EXPECT_EQ(machine->m_winLabel->getNumber(), 20);
    ASSERT_GE(framesUntil([&] { return m_log->contains("onSlotsRespinMachineStoped"); }), 0);
    ASSERT_EQ(effectsOnLayer(*machine), 2u);
    EXPECT_EQ(machine->m_effectLayer->getChildren()[1]->getPosition(), machine->buildIconPosition(2));
    EXPECT_EQ(machine->m_winLabel->getNumber(), 120);
    // getNumber gives the target at once, while getShownNumber gives the figure on display, which
    // is still climbing.
    EXPECT_LT(machine->m_winLabel->getShownNumber(), 120) << "counting up over 0.8 s";
    // 60 frames is one second, longer than the 0.8 s count-up. They are part of the pause, so they
    // are added back below.
    director().runFrames(60);
    EXPECT_EQ(machine->m_winLabel->getShownNumber(), 120);
    const int pause = 60 + framesUntil([&] { return machine->m_columns[0]->m_isRolling; });
    EXPECT_NEAR(pause, 90, 1);
    EXPECT_EQ(effectsOnLayer(*machine), 0u) << "the highlight goes when the next respin starts";
    ASSERT_GE(awaitIdle(*machine), 0);
    // SWheel holds its middle reel, so it must be still at the end of the series.
    EXPECT_FALSE(machine->m_columns[1]->m_isRolling);
}

// One result means no respin: neither the respin sound nor Bomb's boom may play, and the win
// sounds as an ordinary one.
TEST_F(RespinPlayTest, ARespinMachineWithOneResultPlaysLikeALineMachine) {
    BombSlots* machine = addMachine<BombSlots>();
    // The balance is the start less the bet of 10 plus the win of 30, hence 20 more.
    scriptSpin("lanternaBomb", answer({result({{1, 6, 2}, {3, 6, 4}, {1, 6, 2}}, 30, 30)}, kStartCoins + 20));
    machine->onClkSpin();
    awaitAnswer(*machine);
    ASSERT_GE(awaitIdle(*machine), 0);
    EXPECT_EQ(played("sound/respin.mp3"), 0u);
    EXPECT_EQ(played("ui/bomb/boom.mp3"), 0u);
    EXPECT_EQ(effectsOnLayer(*machine), 0u);
    EXPECT_TRUE(m_log->contains("30"));
    // Which of the three jingles plays is left open; the sum only demands that exactly one did.
    std::size_t jingles = 0;
    for (const char* jingle : {"sound/winning1.mp3", "sound/winning2.mp3", "sound/winning3.mp3"}) {
        jingles += played(jingle);
    }
    EXPECT_EQ(jingles, 1u) << "without a respin the win sounds";
}

// The middle result pays through respin_win and has no line, so the win must be counted without a
// highlight. Auto spin is used because the delay before the next spin is part of what is checked.
TEST_F(RespinPlayTest, BombPaysRespinWinsWithoutALineAndEndsASeriesWithABoomAndALongerPause) {
    BombSlots* machine = addMachine<BombSlots>();
    // The total is 60 but the line win is 0; the amount comes in respin_win, set on the next line.
    Json::Value paid = result({{1, 6, 2}, {3, 5, 4}, {1, 6, 2}}, 60, 0);
    paid["respin_win"] = 60;
    scriptSpin("lanternaBomb",
               answer({result({{1, 6, 2}, {3, 5, 4}, {1, 6, 2}}), paid, result({{2, 6, 3}, {3, 5, 4}, {4, 6, 1}}, 60)},
                      kStartCoins - kFirstBet + 60));
    machine->onClkAutoSpin();
    awaitAnswer(*machine);
    ASSERT_GE(framesUntil([&] { return m_log->contains("onSlotsRespinMachineStoped"); }), 0);
    EXPECT_EQ(machine->m_winLabel->getNumber(), 60);
    EXPECT_EQ(effectsOnLayer(*machine), 0u) << "a respin win shows no line";
    // Bomb's respins stop 1.0, 1.3 and 1.6 s after they start; the pause after a paid respin is 1.5 s.
    const int pause = framesUntil([&] { return machine->m_columns[0]->m_isRolling; });
    EXPECT_NEAR(pause, 90, 1);
    // Reel 3 is the last to slow, 1.6 s or 96 frames after the start.
    EXPECT_NEAR(framesUntilStopping(*machine, 2), 96, 2);
    ASSERT_GE(framesUntil([&] { return !machine->m_isSpinning; }), 0);
    EXPECT_EQ(played("ui/bomb/boom.mp3"), 1u);
    // The delay is read from the log, so the test need not wait for the next automatic spin.
    EXPECT_TRUE(m_log->contains("delay = 1.50"));
    std::size_t jingles = 0;
    for (const char* jingle : {"sound/winning1.mp3", "sound/winning2.mp3", "sound/winning3.mp3"}) {
        jingles += played(jingle);
    }
    EXPECT_EQ(jingles, 1u) << "the paid respin sounded; the final count-up does not";
}

// Flash respins one reel, named by the answer, instead of a fixed set. The two others stay, and of
// these only the one whose middle symbol is not the blank gets a mark.
TEST_F(RespinPlayTest, FlashRespinsTheNamedReelMarksTheOthersAndHoldsAutoSpinAfterAWin) {
    FlashSlots* machine = addMachine<FlashSlots>();
    Json::Value respun = result({{3, 3, 3}, {1, 2, 4}, {3, 7, 3}}, 90, 90);
    // The answer counts reels from 1, the machine from 0: 2 here becomes m_respinReel 1 below.
    respun["respinColumn"] = 2;
    scriptSpin("lanternaFlash",
               answer({result({{3, 3, 3}, {1, 7, 4}, {3, 7, 3}}), respun}, kStartCoins - kFirstBet + 90));
    machine->onClkAutoSpin();
    awaitAnswer(*machine);
    ASSERT_GE(framesUntil([&] { return played("sound/respin.mp3") == 1; }), 0);
    EXPECT_EQ(machine->m_respinReel, 1);
    ASSERT_EQ(effectsOnLayer(*machine), 1u) << "reel 1's middle symbol; reel 2 respins, reel 3 shows the blank";
    EXPECT_EQ(machine->m_effectLayer->getChildren()[0]->getPosition(), machine->buildIconPosition(0));
    EXPECT_NEAR(framesUntil([&] { return machine->m_columns[1]->m_isRolling; }), 90, 1);
    EXPECT_EQ(rolling(*machine), (std::vector<bool>{false, true, false}));
    // The single reel slows after 78 frames, or 1.3 s, the time the middle reel has in a
    // three-reel respin, not the 60 of a first reel.
    EXPECT_NEAR(framesUntilStopping(*machine, 1), 78, 2);
    ASSERT_GE(framesUntil([&] { return !machine->m_isSpinning; }), 0);
    EXPECT_EQ(visibleColumn(*machine->m_columns[1]), (std::vector<int>{1, 2, 4}));
    EXPECT_TRUE(m_log->contains("delay = 1.50"));
    // One respin of one reel gives one stop.
    EXPECT_EQ(m_log->count("respin stop"), 1u);
}

TEST_F(RespinPlayTest, SSevenMarksItsHeldReelsAndRespinsTheOneNamed) {
    SSevenSlots* machine = addMachine<SSevenSlots>();
    Json::Value respun = result({{1, 1, 1}, {2, 1, 3}, {1, 1, 1}}, 500, 500);
    respun["respinColumn"] = 2;
    respun["holdColumn"] = Json::Value(Json::arrayValue);
    for (int held : {1, 0, 1}) {
        respun["holdColumn"].append(held);
    }
    scriptSpin("lanternaSSeven", answer({result({{1, 1, 1}, {2, 7, 3}, {1, 1, 1}}), respun}, kStartCoins + 490));
    ASSERT_GE(firstStop(*machine), 0);
    EXPECT_EQ(machine->m_holdColumns, (std::vector<int>{1, 0, 1}));
    ASSERT_EQ(effectsOnLayer(*machine), 2u);
    EXPECT_EQ(machine->m_effectLayer->getChildren()[1]->getPosition(), machine->buildIconPosition(2));
    director().runFrames(91);
    EXPECT_EQ(rolling(*machine), (std::vector<bool>{false, true, false}));
    ASSERT_GE(awaitIdle(*machine), 0);
    EXPECT_EQ(visibleColumn(*machine->m_columns[1]), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(countedWin(*machine), 500);
}

TEST_F(RespinPlayTest, ASingleRespinWithoutAReelToSpinShowsItsLastResult) {
    FlashSlots* machine = addMachine<FlashSlots>();
    scriptSpin("lanternaFlash",
               answer({result({{3, 3, 3}, {1, 7, 4}, {3, 7, 3}}), result({{3, 3, 3}, {1, 2, 4}, {3, 7, 3}}, 90, 90)},
                      kStartCoins + 80));
    machine->onClkSpin();
    awaitAnswer(*machine);
    ASSERT_GE(awaitIdle(*machine), 0);
    EXPECT_TRUE(m_log->contains("flash: the answer names no reel -1 to spin again; it shows its last result"));
    EXPECT_EQ(visibleColumn(*machine->m_columns[1]), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(countedWin(*machine), 90);
    EXPECT_EQ(played("sound/respin.mp3"), 0u);
}

// Money holds its first two reels and respins the third alone. Chip respins all three, and its
// marks show where the chips lie, not which reels are held.
TEST_F(RespinPlayTest, MoneyRespinsReelThreeAndChipMarksOnlyItsChips) {
    MoneySlots* money = addMachine<MoneySlots>();
    scriptSpin("lanternaMoney",
               answer({result({{1, 8, 2}, {8, 7, 8}, {3, 8, 4}}), result({{1, 8, 2}, {8, 7, 8}, {5, 8, 6}}, 70, 70)},
                      kStartCoins + 60));
    ASSERT_GE(firstStop(*money), 0);
    director().runFrames(91);
    EXPECT_EQ(rolling(*money), (std::vector<bool>{false, false, true}));
    ASSERT_GE(awaitIdle(*money), 0);
    EXPECT_EQ(visibleColumn(*money->m_columns[2]), (std::vector<int>{5, 8, 6}));
    // Taken off the scene so that only the second machine runs; the pointer is not used after
    // this.
    money->removeFromParent();

    ChipSlots* chip = addMachine<ChipSlots>();
    scriptSpin("lanternaChip",
               answer({result({{1, 5, 2}, {3, 4, 1}, {2, 5, 3}}), result({{1, 5, 2}, {3, 5, 1}, {2, 5, 3}}, 40, 40)},
                      kStartCoins + 30));
    // The first machine has already played the respin sound once; firstStop compares with the
    // count before its own spin, so that does not end the wait early.
    ASSERT_GE(firstStop(*chip), 0);
    ASSERT_EQ(effectsOnLayer(*chip), 2u);
    EXPECT_EQ(chip->m_effectLayer->getChildren()[0]->getPosition(), chip->buildIconPosition(0));
    EXPECT_EQ(chip->m_effectLayer->getChildren()[1]->getPosition(), chip->buildIconPosition(2));
    ASSERT_GE(awaitIdle(*chip), 0);
}

// One result leaves 0 as the only valid index. Asking for 5 must be logged and handled without
// reading past the end of the results.
TEST_F(RespinPlayTest, AHighlightIndexPastTheLastResultIsClamped) {
    DiceSlots* machine = addMachine<DiceSlots>();
    scriptSpin("lanternaDice", answer({result({{1, 7, 2}, {7, 6, 7}, {3, 7, 4}})}, kStartCoins - kFirstBet));
    machine->onClkSpin();
    awaitAnswer(*machine);
    ASSERT_GE(awaitIdle(*machine), 0);
    machine->showLine(5);
    EXPECT_TRUE(m_log->contains("respin dataIdx > this->m_spinData.size()-1"));
}

}  // namespace

namespace {

using namespace slots_testing;

// One machine of the parameterised suite: how to create it, which reels it respins and when each
// of them slows. The two vectors run in parallel, with reels counted from 0 and frames counted
// from the start of the respin, not from the previous stop.
struct SeriesCase {
    const char* name;
    const char* game;
    BasicSlots* (*create)();
    // Reels spun again in every respin, with the frames from its start to its stop.
    std::vector<std::size_t> respun;
    std::vector<int> stopFrames;
};

// M::create returns an M pointer, and a function pointer with that return type does not convert to
// the one SeriesCase stores. This wrapper does the conversion to the base class in its return.
template <class M>
BasicSlots* createMachine() {
    return M::create(nullptr);
}

// Each machine is run twice, once with a winning and once with a losing middle result: the flag
// decides the pause, the highlights and the label between the respins.
class RespinSeriesTest : public MachineTest, public ::testing::WithParamInterface<std::tuple<SeriesCase, bool>> {};

TEST_P(RespinSeriesTest, PlaysEveryResultWithThePausesAndCountUpsOfItsWins) {
    const auto& [series, middleWins] = GetParam();
    BasicSlots* machine = series.create();
    ASSERT_NE(machine, nullptr);
    machine->setPosition(480, 320);
    scene()->addChild(machine);
    director().runFrames(1);

    Json::Value middle = result({{1, 2, 3}, {2, 3, 1}, {3, 1, 2}}, middleWins ? 70 : 0, middleWins ? 70 : 0);
    if (middleWins) {
        addLine(middle, {1, 1, 1}, {1, 1, 1}, 70);
    }
    const Matrix last = {{2, 2, 2}, {2, 3, 1}, {1, 1, 1}};
    scriptSpin(series.game, answer({result({{3, 1, 2}, {2, 3, 1}, {1, 2, 3}}), middle, result(last, 100, 30)},
                                   kStartCoins - kFirstBet + 100));
    machine->onClkSpin();
    awaitAnswer(*machine);
    ASSERT_GE(framesUntil([&] { return played("sound/respin.mp3") == 1; }), 0);
    const SlotsColumn* first = machine->m_columns[series.respun.front()];
    EXPECT_NEAR(framesUntil([&] { return first->m_isRolling; }), 90, 1) << "the marks show for 1.5 s";

    for (int respin = 1; respin <= 2; ++respin) {
        SCOPED_TRACE("respin " + std::to_string(respin));
        for (std::size_t reel = 0; reel < 3; ++reel) {
            const bool respun = std::find(series.respun.begin(), series.respun.end(), reel) != series.respun.end();
            EXPECT_EQ(machine->m_columns[reel]->m_isRolling, respun) << "reel " << reel;
        }
        int elapsed = 0;
        for (std::size_t index = 0; index < series.respun.size(); ++index) {
            const SlotsColumn* reel = machine->m_columns[series.respun[index]];
            elapsed += framesUntil([&] { return !reel->m_isRolling; });
            EXPECT_NEAR(elapsed, series.stopFrames[index], 2) << "reel " << series.respun[index];
        }
        if (respin == 2) {
            break;
        }
        ASSERT_GE(framesUntil([&] { return m_log->contains("onSlotsRespinMachineStoped"); }), 0);
        EXPECT_EQ(effectsOnLayer(*machine), middleWins ? 3u : 0u);
        EXPECT_EQ(machine->m_winLabel->getNumber(), middleWins ? 70 : 0);
        EXPECT_NEAR(framesUntil([&] { return first->m_isRolling; }), middleWins ? 90 : 30, 1);
        EXPECT_EQ(effectsOnLayer(*machine), 0u);
    }
    ASSERT_GE(awaitIdle(*machine), 0);
    for (std::size_t reel = 0; reel < 3; ++reel) {
        const bool respun = std::find(series.respun.begin(), series.respun.end(), reel) != series.respun.end();
        const std::vector<int> held = {2, 3, 1};
        EXPECT_EQ(visibleColumn(*machine->m_columns[reel]), respun ? last[reel] : held) << "reel " << reel;
    }
    EXPECT_EQ(countedWin(*machine), 100);
    EXPECT_TRUE(m_log->contains("100"));
}

INSTANTIATE_TEST_SUITE_P(
    Series, RespinSeriesTest,
    ::testing::Combine(
        ::testing::Values(SeriesCase{"swheel", "lanternaSWheel", &createMachine<SWheelSlots>, {0, 2}, {60, 78}},
                          SeriesCase{"dice", "lanternaDice", &createMachine<DiceSlots>, {0, 2}, {60, 78}},
                          SeriesCase{"sicbo", "lanternaSicbo", &createMachine<SicboSlots>, {0, 2}, {60, 78}},
                          SeriesCase{"bomb", "lanternaBomb", &createMachine<BombSlots>, {0, 1, 2}, {60, 78, 96}},
                          SeriesCase{"chip", "lanternaChip", &createMachine<ChipSlots>, {0, 1, 2}, {60, 78, 96}}),
        ::testing::Bool()),
    [](const auto& info) {
        // Gives names such as dice_middle_win. GoogleTest needs them to be unique and made of
        // letters, digits and underscores.
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_middle_win" : "_middle_loss");
    });

}  // namespace
