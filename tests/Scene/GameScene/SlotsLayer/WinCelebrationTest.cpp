// What plays over the machine after a spin, on fixed frames against a real loopback server: the
// big-win celebration and its tiers, its count-up, the keys that hurry or close it, the level-up
// banner, the lit pay line and pulsing symbols, the strip's amount, the WIN box's count-up and
// the running totals of the features. None of it may move the machine's unlock by a frame.
#include <gtest/gtest.h>

#include "Data/DataCenter.h"
#include "MachineTest.h"
#include "Scene/GameScene/SlotsLayer/CherrySlots.h"
#include "Scene/GameScene/SlotsLayer/ClassicSlots.h"
#include "Scene/GameScene/SlotsLayer/DiceSlots.h"
#include "Scene/GameScene/SlotsLayer/DisplayScreen.h"
#include "Scene/GameScene/SlotsLayer/LevelUpBanner.h"
#include "Scene/GameScene/SlotsLayer/PaylineLight.h"
#include "Scene/GameScene/SlotsLayer/RunningTotal.h"
#include "Scene/GameScene/SlotsLayer/WinStage.h"
#include "Widget/LightNumberLabel.h"
#include "engine/graphics/Label.h"

namespace {

using namespace slots_testing;

constexpr const char* kClassic = "lanternaClassic";
const Matrix kLosing = {{1, 7, 2}, {3, 7, 4}, {5, 7, 6}};
const Matrix kSevens = {{2, 1, 6}, {3, 1, 5}, {4, 1, 2}};

class WinCelebrationTest : public MachineTest {
protected:
    DataCenter& player() { return *DataCenter::getInstance(); }

    // A win on the middle line; `bigWin` adds the service's big-win tier.
    Json::Value winningAnswer(int win, bool bigWin) {
        Json::Value line = result(kSevens, win, win);
        addLine(line, {1, 1, 1}, {1, 1, 1}, win);
        Json::Value body = answer({line}, player().getCoin() - kFirstBet + win);
        if (bigWin) {
            body["result"]["win_type"]["BIG_WIN"] = win;
        }
        return body;
    }

    // Spins `machine` on `body` and steps frames until its reels rest and the spin is over.
    void spinOn(ClassicSlots* machine, const Json::Value& body) {
        scriptSpin(kClassic, body);
        machine->onClkSpin();
        awaitAnswer(*machine);
        ASSERT_GE(awaitIdle(*machine), 0);
    }

    static WinCelebration* celebration(const BasicSlots& machine) { return machine.m_winStage->celebration(); }
};

}  // namespace

TEST(WinTierTest, TheServiceDecidesABigWinAndTheMultipleOfTheTotalBetHowBig) {
    struct Case {
        bool bigWin;
        long long win;
        long long totalBet;
        WinTier tier;
    };
    const Case cases[] = {
        {false, 5000, 10, WinTier::None},  // no big win named: no celebration, however much
        {true, 200, 10, WinTier::Big},
        {true, 499, 10, WinTier::Big},
        {true, 500, 10, WinTier::Huge},
        {true, 999, 10, WinTier::Huge},
        {true, 1000, 10, WinTier::Mega},
        {true, 250000, 500, WinTier::Mega},
        {true, 24999, 500, WinTier::Big},
        {true, 100, 0, WinTier::Big},  // no bet to measure by
    };
    for (const Case& c : cases) {
        EXPECT_EQ(winTierOf(c.bigWin, c.win, c.totalBet), c.tier) << c.win << " on " << c.totalBet;
    }
    EXPECT_LT(lookOf(WinTier::Big).countSeconds, lookOf(WinTier::Huge).countSeconds);
    EXPECT_LT(lookOf(WinTier::Huge).countSeconds, lookOf(WinTier::Mega).countSeconds);
    EXPECT_LT(lookOf(WinTier::Big).coinsPerSecond, lookOf(WinTier::Huge).coinsPerSecond);
    EXPECT_LT(lookOf(WinTier::Huge).coinsPerSecond, lookOf(WinTier::Mega).coinsPerSecond);
    EXPECT_LT(lookOf(WinTier::Big).digitSize, lookOf(WinTier::Huge).digitSize);
    EXPECT_LT(lookOf(WinTier::Huge).digitSize, lookOf(WinTier::Mega).digitSize);
    EXPECT_LT(lookOf(WinTier::Big).titleScale, lookOf(WinTier::Huge).titleScale);
    EXPECT_LT(lookOf(WinTier::Huge).titleScale, lookOf(WinTier::Mega).titleScale);
}

TEST(WinTierTest, TheCountClimbsEverySecondAndReachesTheAmountOnlyAtTheEnd) {
    for (const long long amount : {1LL, 7LL, 400LL, 123456789LL}) {
        long long previous = 0;
        for (int frame = 1; frame < 150; ++frame) {
            const long long shown = WinCelebration::countedAt(amount, frame / 60.0, 2.5);
            EXPECT_GE(shown, previous);
            EXPECT_LT(shown, amount) << amount << " at frame " << frame;
            previous = shown;
        }
        EXPECT_EQ(WinCelebration::countedAt(amount, 150 / 60.0, 2.5), amount);
    }
}

TEST_F(WinCelebrationTest, EachTierByTheSentBetCountsUpToTheExactAmountOnItsLastFrame) {
    struct Case {
        int win;
        WinTier tier;
    };
    for (const Case c : {Case{200, WinTier::Big}, Case{600, WinTier::Huge}, Case{1500, WinTier::Mega}}) {
        SCOPED_TRACE(c.win);
        ClassicSlots* machine = addMachine<ClassicSlots>();
        scriptSpin(kClassic, winningAnswer(c.win, true));
        machine->onClkSpin();
        // The bet keys during the spin do not change the bet it was sent with.
        machine->addBet();
        machine->addBet();
        awaitAnswer(*machine);
        ASSERT_GE(awaitIdle(*machine), 0);
        WinCelebration* shown = celebration(*machine);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->tier(), c.tier);
        EXPECT_EQ(shown->amount(), c.win);

        const int countFrames = static_cast<int>(lookOf(c.tier).countSeconds * 60);
        director().runFrames(countFrames - 1);
        EXPECT_LT(shown->shownAmount(), c.win);
        EXPECT_GT(shown->shownAmount(), 0);
        EXPECT_LT(machine->m_winLabel->getNumber(), c.win) << "the WIN box lands with the celebration";
        director().runFrames(1);
        EXPECT_EQ(shown->shownAmount(), c.win);
        EXPECT_EQ(machine->m_winLabel->getNumber(), c.win);
        EXPECT_FALSE(shown->isCounting());
        machine->removeFromParent();
    }
}

TEST_F(WinCelebrationTest, NoBigWinNoCelebrationButTheLineLightsTheStripSaysTheWinAndTheBoxCountsUp) {
    ClassicSlots* machine = addMachine<ClassicSlots>();
    spinOn(machine, winningAnswer(400, false));
    EXPECT_EQ(celebration(*machine), nullptr);
    EXPECT_EQ(played("sound/collection.mp3"), 0u);
    EXPECT_TRUE(machine->m_paylineLight->isLit());
    EXPECT_EQ(machine->m_paylineLight->getChildrenCount(), 2u) << "the line and its number marker";
    EXPECT_EQ(machine->m_displayScreen->getMsg(), "WIN 400");
    EXPECT_EQ(machine->m_displayScreen->getMod(), DISPLAY_MESSAGE);

    // The box counts up over a second; the winning symbols pulse with their blink.
    EXPECT_LT(machine->m_winLabel->getNumber(), 400);
    const auto& lit = machine->m_effectLayer->getChildren();
    ASSERT_EQ(lit.size(), 3u);
    director().runFrames(15);
    EXPECT_NEAR(lit[0]->getScale(), LineSlots::kPulseScale, 0.01);
    const uint8_t glowBefore = machine->m_paylineLight->getChildren()[0]->getOpacity();
    director().runFrames(15);
    EXPECT_NEAR(lit[0]->getScale(), 1.0, 0.01);
    EXPECT_NE(machine->m_paylineLight->getChildren()[0]->getOpacity(), glowBefore) << "the line pulses";
    director().runFrames(30);
    EXPECT_EQ(machine->m_winLabel->getNumber(), 400);

    // A losing spin leaves nothing lit.
    spinOn(machine, answer({result(kLosing)}, player().getCoin() - kFirstBet));
    EXPECT_FALSE(machine->m_paylineLight->isLit());
    EXPECT_EQ(machine->m_displayScreen->getMsg(), "Good Luck");
}

TEST_F(WinCelebrationTest, TheMachineUnlocksOnTheSameFrameWithTheCelebrationAsWithout) {
    ClassicSlots* machine = addMachine<ClassicSlots>();
    // How long the reels roll before the answer depends on the server thread, so the unlock is
    // measured from the frame the last reel comes to rest.
    const auto framesFromRestToUnlock = [&](bool bigWin) {
        scriptSpin(kClassic, winningAnswer(2000, bigWin));
        machine->onClkSpin();
        awaitAnswer(*machine);
        const int rest = framesUntil([&] {
            for (const SlotsColumn* column : machine->m_columns) {
                if (!column->m_isRollStoped) {
                    return false;
                }
            }
            return true;
        });
        const int unlock = framesUntil([&] { return machine->m_canSpin; });
        EXPECT_GE(rest, 0);
        EXPECT_EQ(celebration(*machine) != nullptr, bigWin);
        return unlock;
    };
    EXPECT_EQ(framesFromRestToUnlock(false), 0);
    EXPECT_EQ(framesFromRestToUnlock(true), 0);
    EXPECT_TRUE(machine->m_canBet && machine->m_canPrev && machine->m_canNext);
    EXPECT_FALSE(machine->m_isSpinning);
    EXPECT_EQ(player().getCoin(), kStartCoins - 2 * kFirstBet + 2 * 2000);
}

TEST_F(WinCelebrationTest, AKeyBeforeTheUnlockLandsTheCountAndLeavesTheBalanceAlone) {
    ClassicSlots* machine = addMachine<ClassicSlots>();
    spinOn(machine, winningAnswer(600, true));
    WinCelebration* shown = celebration(*machine);
    ASSERT_NE(shown, nullptr);
    director().runFrames(20);
    ASSERT_TRUE(shown->isCounting());
    const long long coins = player().getCoin();
    const long long balanceShown = machine->m_creditLabel->getNumber();
    const std::size_t requests = m_server->requestCount();

    // Held as during a spin: the key can only hurry the count.
    machine->lockSpin();
    machine->onClkSpin();
    EXPECT_FALSE(shown->isCounting());
    EXPECT_EQ(shown->shownAmount(), 600);
    EXPECT_EQ(machine->m_winLabel->getNumber(), 600);
    EXPECT_FALSE(shown->isClosing()) << "it holds the amount before closing";
    director().runFrames(1);
    EXPECT_EQ(player().getCoin(), coins);
    EXPECT_EQ(machine->m_creditLabel->getNumber(), balanceShown);
    EXPECT_EQ(m_server->requestCount(), requests);

    // It closes by itself after its hold.
    director().runFor(lookOf(WinTier::Huge).holdSeconds + WinCelebration::kCloseSeconds);
    EXPECT_EQ(celebration(*machine), nullptr);
    EXPECT_EQ(player().getCoin(), coins);
}

TEST_F(WinCelebrationTest, AKeyAfterTheUnlockClosesItAndDoesWhatItAlwaysDid) {
    ClassicSlots* machine = addMachine<ClassicSlots>();
    spinOn(machine, winningAnswer(300, true));
    ASSERT_NE(celebration(*machine), nullptr);
    EXPECT_EQ(played("sound/collection.mp3"), 1u) << "the shower's sound";
    director().runFrames(10);

    // Up raises the bet as ever and the celebration makes way.
    machine->addBet();
    EXPECT_EQ(machine->getBet(), 20);
    ASSERT_NE(celebration(*machine), nullptr);
    EXPECT_TRUE(celebration(*machine)->isClosing());
    director().runFor(WinCelebration::kCloseSeconds);
    EXPECT_EQ(celebration(*machine), nullptr);

    // Centre during a celebration spins at once.
    spinOn(machine, winningAnswer(300, true));
    ASSERT_NE(celebration(*machine), nullptr);
    scriptSpin(kClassic, answer({result(kLosing)}, player().getCoin() - 20));
    const std::size_t requests = m_server->requestCount();
    machine->onClkSpin();
    EXPECT_TRUE(machine->m_isSpinning);
    ASSERT_NE(celebration(*machine), nullptr);
    EXPECT_TRUE(celebration(*machine)->isClosing()) << "it fades while the reels start";
    director().runFor(WinCelebration::kCloseSeconds);
    EXPECT_EQ(celebration(*machine), nullptr);
    awaitAnswer(*machine);
    EXPECT_EQ(m_server->requestCount(), requests + 1);
}

TEST_F(WinCelebrationTest, ItClosesByItselfAfterCountAndHoldAndTheNextAutoSpinClosesItSooner) {
    ClassicSlots* machine = addMachine<ClassicSlots>();
    spinOn(machine, winningAnswer(200, true));
    const WinTierLook& look = lookOf(WinTier::Big);
    director().runFor(look.countSeconds + look.holdSeconds);
    ASSERT_NE(celebration(*machine), nullptr);
    EXPECT_TRUE(celebration(*machine)->isClosing());
    director().runFor(WinCelebration::kCloseSeconds);
    EXPECT_EQ(celebration(*machine), nullptr);

    scriptSpin(kClassic, winningAnswer(200, true));
    machine->onClkAutoSpin();
    awaitAnswer(*machine);
    ASSERT_GE(framesUntil([&] { return celebration(*machine) != nullptr; }), 0);
    scriptSpin(kClassic, answer({result(kLosing)}, player().getCoin() - kFirstBet));
    // After a win auto-spin waits a second, then spins: the celebration goes with that spin.
    const int frames = framesUntil([&] { return machine->m_isSpinning; });
    EXPECT_NEAR(frames, 60, 1);
    EXPECT_EQ(celebration(*machine), nullptr);
    machine->onClkSpin();  // ends auto-spin
    awaitAnswer(*machine);
}

TEST_F(WinCelebrationTest, ALevelUpShowsItsBannerWithTheNewLevelAndReward) {
    ClassicSlots* machine = addMachine<ClassicSlots>();
    Json::Value body = winningAnswer(300, true);
    body["result"]["account"]["is_level_up"] = true;
    body["result"]["account"]["level_up_bonus"] = 5000;
    body["result"]["account"]["level"] = 15;
    spinOn(machine, body);
    LevelUpBanner* banner = machine->m_winStage->banner();
    ASSERT_NE(banner, nullptr);
    std::vector<std::string> texts;
    const auto collect = [&texts](engine::Node* node, const auto& self) -> void {
        for (engine::Node* child : node->getChildren()) {
            if (const auto* label = dynamic_cast<engine::Label*>(child)) {
                texts.push_back(label->getString());
            }
            self(child, self);
        }
    };
    collect(banner, collect);
    EXPECT_EQ(texts, (std::vector<std::string>{"LEVEL UP!", "LEVEL 15", "+ $5,000"}));
    EXPECT_NE(celebration(*machine), nullptr) << "the big win plays beside it";
    EXPECT_EQ(machine->m_displayScreen->getMod(), DISPLAY_ANIMATION) << "the strip's own level-up plays too";
    director().runFor(LevelUpBanner::kShowSeconds);
    EXPECT_EQ(machine->m_winStage->banner(), nullptr);
}

TEST_F(WinCelebrationTest, ARespinSeriesShowsItsRunningTotalRespinByRespin) {
    DiceSlots* machine = addMachine<DiceSlots>();
    Json::Value middle = result({{5, 5, 5}, {7, 6, 7}, {5, 5, 5}}, 70, 70);
    addLine(middle, {1, 1, 1}, {1, 1, 1}, 70);
    scriptSpin("lanternaDice", answer({result({{1, 7, 2}, {7, 6, 7}, {3, 7, 4}}), middle,
                                       result({{2, 2, 2}, {7, 6, 7}, {1, 1, 1}}, 100, 30)},
                                      kStartCoins - kFirstBet + 100));
    machine->onClkSpin();
    awaitAnswer(*machine);
    RunningTotal* total = machine->m_winStage->runningTotal();
    ASSERT_GE(framesUntil([&] { return total->isVisible(); }), 0);
    EXPECT_EQ(total->getText(), RunningTotal::textOf("RESPIN", 0));
    ASSERT_GE(framesUntil([&] { return machine->m_respinIndex == 1; }), 0);
    EXPECT_EQ(total->getText(), RunningTotal::textOf("RESPIN 1 OF 2", 0));
    ASSERT_GE(framesUntil([&] { return m_log->contains("onSlotsRespinMachineStoped"); }), 0);
    EXPECT_EQ(total->getText(), RunningTotal::textOf("RESPIN 1 OF 2", 70));
    EXPECT_EQ(machine->m_displayScreen->getMsg(), "WIN 70");
    ASSERT_GE(framesUntil([&] { return machine->m_respinIndex == 2; }), 0);
    EXPECT_EQ(total->getText(), RunningTotal::textOf("RESPIN 2 OF 2", 70));
    ASSERT_GE(awaitIdle(*machine), 0);
    EXPECT_EQ(total->getText(), RunningTotal::textOf("RESPIN 2 OF 2", 100));
    EXPECT_EQ(RunningTotal::textOf("RESPIN 2 OF 2", 1234), "RESPIN 2 OF 2   TOTAL WIN $1,234");
    // However long, the text stays on its plate.
    total->show("RESPIN 12 OF 20", 123456789012LL);
    const engine::Node* text = total->getChildren().front();
    EXPECT_LE(text->getContentSize().width * text->getScale(), total->getContentSize().width - 2 * RunningTotal::kMargin + 0.5f);

    scriptSpin("lanternaDice", answer({result({{1, 7, 2}, {3, 7, 4}, {5, 7, 6}})}, player().getCoin() - kFirstBet));
    machine->onClkSpin();
    EXPECT_FALSE(total->isVisible()) << "a new spin clears it";
    awaitAnswer(*machine);
}

TEST_F(WinCelebrationTest, ASlideShowsItsRunningTotalUntilTheSecondResultsWin) {
    CherrySlots* machine = addMachine<CherrySlots>();
    Json::Value second = result({{2, 5, 13}, {3, 6, 13}, {4, 13, 1}}, 80, 80);
    addLine(second, {1, 1, 1}, {1, 1, 1}, 80);
    scriptSpin("lanternaCherry",
               answer({result({{5, 2, 13}, {6, 3, 13}, {4, 13, 1}}), second}, kStartCoins - kFirstBet + 80));
    machine->onClkSpin();
    awaitAnswer(*machine);
    RunningTotal* total = machine->m_winStage->runningTotal();
    ASSERT_GE(framesUntil([&] { return machine->m_wheels[0]->m_isSliding; }), 0);
    EXPECT_TRUE(total->isVisible());
    EXPECT_EQ(total->getText(), RunningTotal::textOf("SLIDE", 0));
    ASSERT_GE(awaitIdle(*machine), 0);
    EXPECT_EQ(total->getText(), RunningTotal::textOf("SLIDE", 80));
    EXPECT_EQ(machine->m_displayScreen->getMsg(), "WIN 80");
}
