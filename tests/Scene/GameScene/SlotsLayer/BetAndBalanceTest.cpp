// The machine's bet choice has one owner (the machine; the player state keeps a copy in step),
// and its balance label one counter that moves once per change of the player's coins.
#include <gtest/gtest.h>

#include <vector>

#include "Data/DataCenter.h"
#include "MachineTest.h"
#include "Scene/GameScene/SlotsLayer/ClassicSlots.h"
#include "Widget/LightNumberLabel.h"
#include "engine/base/Value.h"
#include "engine/events/NotificationCenter.h"

namespace {

using namespace slots_testing;

constexpr const char* kClassic = "lanternaClassic";
const Matrix kLosing = {{1, 7, 2}, {3, 7, 4}, {5, 7, 6}};

class BetAndBalanceTest : public MachineTest {
protected:
    DataCenter& player() { return *DataCenter::getInstance(); }
    static void expectBet(const BasicSlots& machine, int index, int bet) {
        EXPECT_EQ(machine.m_betIndex, index);
        EXPECT_EQ(machine.m_bet, bet);
        EXPECT_EQ(DataCenter::getInstance()->m_betIndex, index) << "the player state's copy follows the machine";
        EXPECT_EQ(machine.m_totalBetLabel->getNumber(), bet);
    }
    static bool balanceIsCounting(const BasicSlots& machine) {
        return machine.m_creditLabel->numberOfRunningActions() > 0 ||
               machine.m_creditLabel->getShownNumber() != machine.m_creditLabel->getNumber();
    }
};

struct PickCase {
    std::vector<int> bets;
    int picked;
    int indexAfterPick;
    int betAfterUp;
    int betAfterDown;
};

TEST_F(BetAndBalanceTest, UpAndDownStepFromTheBetPickedFromTheList) {
    const PickCase cases[] = {
        {{10, 20, 50, 100, 200}, 100, 3, 200, 50},
        {{10, 20, 50, 100, 200}, 200, 4, 200, 100},
        {{10, 20, 50, 100, 200}, 10, 0, 20, 10},
        // A bet the list holds twice counts from its first place.
        {{10, 50, 100, 50, 1000}, 50, 1, 100, 10},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.picked);
        player().m_bets = c.bets;
        ClassicSlots* machine = addMachine<ClassicSlots>();
        expectBet(*machine, 0, c.bets.front());
        machine->betSelect();
        machine->onBetSelected(c.picked);  // what the list tells its delegate on a pick
        expectBet(*machine, c.indexAfterPick, c.picked);
        machine->addBet();
        EXPECT_EQ(machine->m_bet, c.betAfterUp);
        machine->onBetSelected(c.picked);
        machine->reduceBet();
        EXPECT_EQ(machine->m_bet, c.betAfterDown);
        machine->removeFromParent();
    }
}

TEST_F(BetAndBalanceTest, ABetChangedWhileTheReelsTurnOutlivesTheAnswer) {
    ClassicSlots* machine = addMachine<ClassicSlots>();
    Json::Value losing = answer({result(kLosing)}, kStartCoins - kFirstBet);
    losing["result"]["bet"] = kFirstBet;
    scriptSpin(kClassic, losing);
    machine->onClkSpin();
    machine->addBet();
    machine->addBet();
    awaitAnswer(*machine);
    ASSERT_GE(awaitIdle(*machine), 0);
    expectBet(*machine, 2, 50);
    machine->addBet();
    expectBet(*machine, 3, 100);
}

TEST_F(BetAndBalanceTest, TheBalanceShowsEachChangeOfASpinAtOnceAndLeavesNothingCounting) {
    ClassicSlots* machine = addMachine<ClassicSlots>();
    Json::Value winning = result({{2, 4, 6}, {3, 7, 1}, {5, 4, 6}}, 150, 150);
    addLine(winning, {1, 1, 1}, {1, 1, 1}, 150);
    scriptSpin(kClassic, answer({winning}, kStartCoins - kFirstBet + 150));

    machine->onClkSpin();
    EXPECT_EQ(machine->m_creditLabel->getShownNumber(), kStartCoins - kFirstBet) << "the bet leaves at once";
    EXPECT_FALSE(balanceIsCounting(*machine));
    awaitAnswer(*machine);
    // Every frame of the play-out the label shows either the balance before the win or after it,
    // and no counter works on it.
    std::vector<long long> shown;
    int framesCounting = 0;
    for (int frame = 0; frame < 1200 && machine->m_isSpinning; ++frame) {
        director().runFrames(1);
        const long long now = machine->m_creditLabel->getShownNumber();
        if (shown.empty() || shown.back() != now) {
            shown.push_back(now);
        }
        framesCounting += balanceIsCounting(*machine) ? 1 : 0;
    }
    ASSERT_GE(awaitIdle(*machine), 0);
    EXPECT_EQ(shown, (std::vector<long long>{kStartCoins - kFirstBet, kStartCoins - kFirstBet + 150}));
    EXPECT_EQ(framesCounting, 0);
}

TEST_F(BetAndBalanceTest, ABalanceChangeFromOutsideIsCountedOnceOverItsDuration) {
    struct Case {
        const char* name;
        engine::Ref* duration;
        int frames;
    };
    ClassicSlots* machine = addMachine<ClassicSlots>();
    const engine::RefPtr<engine::Float> freeCoinsCount(engine::Float::create(1.5f));
    const Case cases[] = {{"a purchase", nullptr, 30}, {"free coins", freeCoinsCount.get(), 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long long before = player().getCoin();
        player().setCoin(before + 3000);
        engine::NotificationCenter::shared().postNotification("updateAccount", c.duration);
        engine::NotificationCenter::shared().postNotification("updateAccount", c.duration);  // the same change again
        director().runFrames(c.frames / 2);
        const long long halfway = machine->m_creditLabel->getShownNumber();
        EXPECT_GT(halfway, before);
        EXPECT_LT(halfway, before + 3000);
        director().runFrames(c.frames / 2 + 1);
        EXPECT_EQ(machine->m_creditLabel->getShownNumber(), before + 3000);
        EXPECT_FALSE(balanceIsCounting(*machine));
    }
}

}  // namespace
