// One machine's spin cycle against a real loopback server that plays the game-play service:
// the coin check, the request, the reel stops after the answer, the play-out, the end-of-spin
// check, auto-spin and its pauses, and every way a spin can fail.
#include <gtest/gtest.h>

#include <algorithm>

#include "Data/DataCenter.h"
#include "Dialog/ConnectionErrorDialog.h"
#include "Dialog/StoreDialog.h"
#include "MachineTest.h"
#include "Scene/GameScene/SlotsLayer/BetRangeView.h"
#include "Scene/GameScene/SlotsLayer/ClassicSlots.h"
#include "Scene/GameScene/SlotsLayer/DisplayScreen.h"
#include "Scene/GameScene/SlotsLayer/FruitSlots.h"
#include "Widget/CCClippingRegionNode.h"
#include "Widget/GGButton.h"
#include "Widget/LightLabelTTF.h"
#include "Widget/LightNumberLabel.h"

namespace {

using namespace slots_testing;

constexpr const char* kClassic = "lanternaClassic";
// One list per reel. Symbol 7, in the middle of each reel, is the blank.
const Matrix kLosing = {{1, 7, 2}, {3, 7, 4}, {5, 7, 6}};

class MachineSpinTest : public MachineTest {
protected:
    DataCenter& player() { return *DataCenter::getInstance(); }
};

// Follows one losing spin from the key to the idle machine. All four keys lock at once and the bet
// is taken locally; the answer then brings the server's balance and the columns to stop on.
TEST_F(MachineSpinTest, ReelsStopHalfASecondAfterTheAnswerOneAfterAnotherOnTheAnswersColumns) {
    ClassicSlots* machine = addMachine<ClassicSlots>();
    ASSERT_TRUE(machine);
    // The answer is scripted before the key is pressed, since the request goes out from there. Its
    // balance equals the one after the local deduction, so a loss changes nothing more.
    scriptSpin(kClassic, answer({result(kLosing)}, kStartCoins - kFirstBet));

    machine->onClkSpin();
    EXPECT_TRUE(machine->m_isSpinning);
    EXPECT_FALSE(machine->m_canSpin || machine->m_canBet || machine->m_canPrev || machine->m_canNext);
    EXPECT_EQ(player().getCoin(), kStartCoins - kFirstBet) << "the bet is deducted before the answer";
    awaitAnswer(*machine);
    const std::vector<RecordedRequest> requests = m_server->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/app/lanternaClassic.spin");
    EXPECT_EQ(requests[0].query, "bet=10&uid=7001&token=t0k3n");

    // Each reel rolls on for its delay, then decelerates; 0.5, 0.7 and 0.9 s are 30, 42 and 54 frames.
    std::vector<int> stoppedAfter(3, -1);
    // 80 frames leave room beyond the last stop, expected at 30 + 12 * 2 = 54.
    for (int frame = 1; frame <= 80; ++frame) {
        director().runFrames(1);
        for (std::size_t reel = 0; reel < 3; ++reel) {
            if (stoppedAfter[reel] < 0 && !machine->m_columns[reel]->m_isRolling) {
                stoppedAfter[reel] = frame;
            }
        }
    }
    for (std::size_t reel = 0; reel < 3; ++reel) {
        EXPECT_NEAR(stoppedAfter[reel], 30 + 12 * static_cast<int>(reel), 1) << "reel " << reel;
    }
    // A negative result means that the machine did not become idle in time.
    ASSERT_GE(awaitIdle(*machine), 0);
    for (std::size_t reel = 0; reel < 3; ++reel) {
        EXPECT_EQ(visibleColumn(*machine->m_columns[reel]), kLosing[reel]) << "reel " << reel;
    }
    EXPECT_TRUE(machine->m_canSpin && machine->m_canBet && machine->m_canPrev && machine->m_canNext);
    EXPECT_TRUE(m_log->contains("classic succeed"));
    EXPECT_GE(m_log->count("syncAccount"), 2u);
    // One stop sound for each reel, but a single rolling sound for the whole spin.
    EXPECT_EQ(played("sound/spin_stop2.mp3"), 3u);
    EXPECT_EQ(played("sound/slotsspinning.mp3"), 1u);
    EXPECT_EQ(m_log->count("sound/winning"), 0u);
    EXPECT_EQ(effectsOnLayer(*machine), 0u);
    EXPECT_EQ(machine->m_winLabel->getNumber(), 0);
}

TEST_F(MachineSpinTest, AWinCountsUpLightsTheWinningSymbolsButNeverTheBlank) {
    ClassicSlots* machine = addMachine<ClassicSlots>();
    Json::Value winning = result({{2, 4, 6}, {3, 7, 1}, {5, 4, 6}}, 150, 150);
    addLine(winning, {1, 1, 1}, {1, 1, 1}, 150);
    scriptSpin(kClassic, answer({winning}, kStartCoins - kFirstBet + 150));

    machine->onClkSpin();
    awaitAnswer(*machine);
    ASSERT_GE(awaitIdle(*machine), 0);
    EXPECT_EQ(countedWin(*machine), 150);
    EXPECT_EQ(machine->m_creditLabel->getNumber(), kStartCoins - kFirstBet + 150);
    EXPECT_EQ(player().getCoin(), kStartCoins - kFirstBet + 150);
    const auto& lit = machine->m_effectLayer->getChildren();
    ASSERT_EQ(lit.size(), 2u) << "reels 1 and 3 light up, the blank on reel 2 does not";
    EXPECT_EQ(lit[0]->getPosition(), machine->buildIconPosition(0));
    EXPECT_EQ(lit[1]->getPosition(), machine->buildIconPosition(2));
    // Lit and plain pictures take turns every half second.
    const auto* symbol = static_cast<engine::Sprite*>(lit[0]);
    const engine::SpriteFrame* first = symbol->getSpriteFrame();
    director().runFrames(31);
    EXPECT_NE(symbol->getSpriteFrame(), first);
    EXPECT_TRUE(m_log->contains("showRate"));
    EXPECT_TRUE(m_log->contains("150"));
    std::size_t jingles = 0;
    for (const char* jingle : {"sound/winning1.mp3", "sound/winning2.mp3", "sound/winning3.mp3"}) {
        jingles += played(jingle);
    }
    EXPECT_EQ(jingles, 1u);

    // The next spin clears the highlight.
    scriptSpin(kClassic, answer({result(kLosing)}, player().getCoin() - kFirstBet));
    machine->onClkSpin();
    EXPECT_EQ(effectsOnLayer(*machine), 0u);
    EXPECT_EQ(machine->m_winLabel->getNumber(), 0);
    awaitAnswer(*machine);
}

TEST_F(MachineSpinTest, CoinsEqualToTheBetSpinAndOneCoinLessSaysSoThenOpensTheStoreWithoutARequest) {
    ClassicSlots* machine = addMachine<ClassicSlots>();
    scriptSpin(kClassic, answer({result(kLosing)}, 0));
    player().setCoin(kFirstBet - 1);
    machine->onClkSpin();
    EXPECT_FALSE(machine->m_isSpinning);
    EXPECT_EQ(machine->m_displayScreen->getMsg(), "NOT ENOUGH COINS");
    EXPECT_TRUE(m_log->contains("not enough coins: " + std::to_string(kFirstBet - 1) + " for a bet of " +
                                std::to_string(kFirstBet)));
    // The words first, the store a moment later; a second press in between opens one store.
    director().runFor(BasicSlots::kShortCoinsNoticeSeconds - 0.3f);
    EXPECT_EQ(findInScene<StoreDialog>(), nullptr);
    machine->onClkSpin();
    director().runFor(BasicSlots::kShortCoinsNoticeSeconds + 0.1f);
    const auto& children = scene()->getChildren();
    EXPECT_EQ(std::count_if(children.begin(), children.end(),
                            [](const engine::Node* child) { return dynamic_cast<const StoreDialog*>(child) != nullptr; }),
              1);
    EXPECT_EQ(player().getCoin(), kFirstBet - 1);
    EXPECT_EQ(m_server->requestCount(), 0u);

    player().setCoin(kFirstBet);
    machine->onClkSpin();
    EXPECT_TRUE(machine->m_isSpinning);
    awaitAnswer(*machine);
    EXPECT_EQ(m_server->requestCount(), 1u);
}

TEST_F(MachineSpinTest, AutoSpinPausesAfterALossAndAWinAndEndsWhenTheCoinsRunOut) {
    ClassicSlots* machine = addMachine<ClassicSlots>();
    scriptSpin(kClassic, answer({result(kLosing)}, kStartCoins - kFirstBet));
    machine->onClkAutoSpin();
    EXPECT_EQ(machine->m_autoSpin, 1);
    awaitAnswer(*machine);
    // Each answer is scripted before the spin that asks for it starts.
    scriptSpin(kClassic, answer({result(kLosing, 40, 40)}, kStartCoins - 2 * kFirstBet + 40));
    ASSERT_GE(framesUntil([&] { return !machine->m_isSpinning; }), 0);
    EXPECT_TRUE(m_log->contains("delay = 0.20"));
    EXPECT_TRUE(machine->m_canSpin);
    EXPECT_FALSE(machine->m_canBet || machine->m_canPrev || machine->m_canNext);
    EXPECT_NEAR(framesUntil([&] { return machine->m_isSpinning; }), 12, 1) << "the next spin 0.2 s after a loss";

    awaitAnswer(*machine);
    // The server leaves too little for another spin.
    scriptSpin(kClassic, answer({result(kLosing)}, kFirstBet - 1));
    ASSERT_GE(framesUntil([&] { return !machine->m_isSpinning; }), 0);
    EXPECT_TRUE(m_log->contains("delay = 1.00"));
    EXPECT_NEAR(framesUntil([&] { return machine->m_isSpinning; }), 60, 1) << "the next spin 1 s after a win";

    awaitAnswer(*machine);
    ASSERT_GE(awaitIdle(*machine), 0);
    EXPECT_EQ(machine->m_autoSpin, 0);
    // The spin button is back, as the legend under the machine says, and the message says why.
    EXPECT_TRUE(machine->m_spinBtn->isVisible());
    EXPECT_FALSE(machine->m_autoSpinBtn->isVisible());
    EXPECT_EQ(machine->m_displayScreen->getMsg(), "NOT ENOUGH COINS");
    director().runFor(BasicSlots::kShortCoinsNoticeSeconds + 0.1f);
    EXPECT_NE(findInScene<StoreDialog>(), nullptr);
    EXPECT_TRUE(machine->m_canSpin && machine->m_canBet && machine->m_canPrev && machine->m_canNext);
    director().runFrames(120);
    EXPECT_EQ(m_server->requestCount(), 3u);
}

TEST_F(MachineSpinTest, TheSpinButtonDuringAutoSpinEndsItAfterTheRunningSpin) {
    ClassicSlots* machine = addMachine<ClassicSlots>();
    scriptSpin(kClassic, answer({result(kLosing)}, kStartCoins - kFirstBet));
    machine->onClkAutoSpin();
    // During auto-spin this key does not start a spin. It only clears the flag, and the spin under
    // way plays out to its end.
    machine->onClkSpin();
    EXPECT_EQ(machine->m_autoSpin, 0);
    EXPECT_TRUE(machine->m_isSpinning) << "the running spin goes on";
    awaitAnswer(*machine);
    ASSERT_GE(awaitIdle(*machine), 0);
    // Ten times the 12 frames after which auto-spin would have gone on.
    director().runFrames(120);
    EXPECT_EQ(m_server->requestCount(), 1u);
    EXPECT_TRUE(machine->m_canNext);
}

TEST_F(MachineSpinTest, AMachineButtonDuringTheAutoSpinPauseEndsItAndFreesTheMachine) {
    ClassicSlots* machine = addMachine<ClassicSlots>();
    scriptSpin(kClassic, answer({result(kLosing)}, kStartCoins - kFirstBet));
    machine->onClkAutoSpin();
    awaitAnswer(*machine);
    // From here the machine is in the pause of 12 frames, with the next spin pending.
    ASSERT_GE(framesUntil([&] { return !machine->m_isSpinning; }), 0);
    // Normally this key is locked in auto-spin, yet in the pause a press is still taken as a wish
    // to stop. It must also drop the pending spin, which the 30 frames below would reveal.
    machine->onClkNext();
    EXPECT_EQ(machine->m_autoSpin, 0);
    director().runFrames(30);
    EXPECT_FALSE(machine->m_isSpinning);
    EXPECT_EQ(m_server->requestCount(), 1u);
    EXPECT_TRUE(machine->m_canSpin && machine->m_canBet && machine->m_canPrev && machine->m_canNext);
}

// One bad answer and what it must lead to. The name becomes part of the test's name, so it may
// hold only letters, digits and underscores. coinsAfter is the balance once the answer has been
// handled.
struct FailureCase {
    const char* name;
    int status;
    std::string body;
    const char* logLine;
    long long coinsAfter;
};

class MachineSpinFailureTest : public MachineSpinTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(MachineSpinFailureTest, ShowsTheConnectionErrorDialogAndNeverStopsOnAMissingResult) {
    const FailureCase& failure = GetParam();
    ClassicSlots* machine = addMachine<ClassicSlots>();
    scriptSpin(kClassic, failure.body, failure.status);
    machine->onClkSpin();
    awaitAnswer(*machine);
    // The last reel of a normal spin stops about 54 frames after the answer. Reels that still roll
    // after 120 were never told to stop.
    director().runFrames(120);
    EXPECT_TRUE(m_log->contains(failure.logLine)) << failure.logLine;
    EXPECT_NE(findInScene<ConnectionErrorDialog>(), nullptr);
    // The machine has let go of the failed request.
    EXPECT_FALSE(machine->m_spinAPI);
    for (const SlotsColumn* column : machine->m_columns) {
        EXPECT_TRUE(column->m_isRolling);
    }
    // Balance and credit label must agree, whether the amount comes from the local deduction or
    // from the answer.
    EXPECT_EQ(player().getCoin(), failure.coinsAfter);
    EXPECT_EQ(machine->m_creditLabel->getNumber(), failure.coinsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, MachineSpinFailureTest,
    ::testing::Values(
        FailureCase{"refused", 200, R"({"status":"error"})", "classic not succeed", MachineTest::kStartCoins - 10},
        FailureCase{"error_page", 500, "<html>oops</html>", "classic not succeed", MachineTest::kStartCoins - 10},
        FailureCase{"no_results", 200, R"({"status":"ok","result":{"data":[],"account":{"credits":99990}}})",
                    "classic: the answer holds no result to stop on", 99990},
        FailureCase{"short_matrix", 200,
                    R"({"status":"ok","result":{"data":[{"matrix":[[1,7,2],[3,7]]}],"account":{"credits":99990}}})",
                    "classic: the answer holds no result to stop on", 99990},
        FailureCase{"maintenance", 200, R"({"status":"maintance","maintance_time":600})",
                    "classic: the answer holds no result to stop on", MachineTest::kStartCoins},
        // Results without the balance after them: the balance is the one the player had, less
        // the bet, never a 0 that would open the store on the next spin.
        FailureCase{"no_account", 200, R"({"status":"ok","result":{"data":[{"matrix":[[1,1,1],[1,1,1],[1,1,1]]}]}})",
                    "spin answer refused: no usable result.account", MachineTest::kStartCoins - 10},
        FailureCase{"text_balance", 200,
                    R"({"status":"ok","result":{"data":[{"matrix":[[1,1,1],[1,1,1],[1,1,1]]}],)"
                    R"("account":{"credits":"99990"}}})",
                    "spin answer refused: no usable result.account.credits", MachineTest::kStartCoins - 10}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(MachineSpinTest, AFailedTransferShowsTheConnectionErrorDialog) {
    // Nothing listens on this port, so the transfer itself fails and there is no answer to read,
    // unlike in the cases above.
    player().m_classicSlotsApi = "http://127.0.0.1:" + std::to_string(refusingPort());
    ClassicSlots* machine = addMachine<ClassicSlots>();
    machine->onClkSpin();
    awaitAnswer(*machine);
    director().runFrames(2);
    EXPECT_NE(findInScene<ConnectionErrorDialog>(), nullptr);
    EXPECT_FALSE(machine->m_spinAPI);
}

// Two requests overlap, and only the second may stop the reels. The first is also handed back by
// hand, to stand for an answer that was already on its way when the request was cancelled.
TEST_F(MachineSpinTest, ASecondRequestCancelsTheFirstWhoseLateAnswerIsIgnored) {
    ClassicSlots* machine = addMachine<ClassicSlots>();
    scriptSpin(kClassic, text(answer({result(kLosing)}, kStartCoins - kFirstBet)), 200, true);
    machine->spinAction();
    // Holds the first request after the machine has dropped it. Its address thus cannot be reused,
    // which keeps the comparison below meaningful, and it can still be passed to
    // requestFinished().
    const engine::RefPtr<ClassicSlotsBasicAPI> first = machine->m_spinAPI;
    // A request cancelled before it reached the server never arrives there at all.
    ASSERT_TRUE(director().runUntil([&] { return m_server->heldCount() == 1; }, 10.0));
    machine->onSpin();
    EXPECT_TRUE(m_log->contains("WARNING! spinSPI is cancelled by onSpin"));
    EXPECT_NE(machine->m_spinAPI.get(), first.get());
    machine->requestFinished(first.get());
    // Twice the 30 frames after which an accepted answer would have stopped the first reel.
    director().runFrames(60);
    EXPECT_TRUE(machine->m_columns[0]->m_isRolling) << "the cancelled request stops nothing";
    EXPECT_TRUE(director().runUntil([&] { return m_server->heldCount() == 2; }, 10.0));
    m_server->releaseHeldAnswers();
    awaitAnswer(*machine);
    ASSERT_GE(awaitIdle(*machine), 0);
    // Both answers were released, but only one may count.
    EXPECT_EQ(m_log->count("classic succeed"), 1u);
}

// The same overlap of two requests as above on another machine, which stays silent about it; only
// the refusal in the second half leaves a line.
TEST_F(MachineSpinTest, SomeMachinesLogNeitherAnAcceptedAnswerNorACancelledSpinButDoLogARefusal) {
    FruitSlots* machine = addMachine<FruitSlots>();
    scriptSpin("lanternaFruit", answer({result({{1, 7, 2}, {3, 7, 4}, {5, 7, 6}})}, kStartCoins - kFirstBet));
    machine->spinAction();
    machine->onSpin();
    awaitAnswer(*machine);
    ASSERT_GE(awaitIdle(*machine), 0);
    EXPECT_FALSE(m_log->contains("WARNING! spinSPI"));
    EXPECT_FALSE(m_log->contains("fruit succeed"));

    scriptSpin("lanternaFruit", std::string(R"({"status":"fail"})"));
    machine->onClkSpin();
    awaitAnswer(*machine);
    EXPECT_TRUE(m_log->contains("fruit not succeed"));
}

TEST_F(MachineSpinTest, BetKeysStopAtBothEndsOfTheBetList) {
    ClassicSlots* machine = addMachine<ClassicSlots>();
    EXPECT_EQ(machine->getBet(), 10);
    // Already at the lowest bet, so the key changes nothing and does not wrap round to the
    // highest.
    machine->reduceBet();
    EXPECT_EQ(machine->getBet(), 10);
    for (int press = 0; press < 6; ++press) {
        machine->addBet();
    }
    EXPECT_EQ(machine->getBet(), 200);
    EXPECT_EQ(machine->m_totalBetLabel->getNumber(), 200);
    machine->reduceBet();
    EXPECT_EQ(machine->getBet(), 100);
    // The label shows the new bet with no frame run in between.
    EXPECT_EQ(machine->m_totalBetLabel->getShownNumber(), 100);
    // -1 ends the argument list and does not become part of the result.
    EXPECT_EQ(BasicSlots::createOrders(3, 7, 5, 7, -1), (std::vector<int>{3, 7, 5, 7}));
}

TEST_F(MachineSpinTest, OnlyAWinAboveTheTotalBetAsksForARating) {
    ClassicSlots* machine = addMachine<ClassicSlots>();
    struct Case {
        long long win;
        bool rates;
    };
    // The first bet is 10: a win of 10 only returns it and asks for nothing, 11 is the first to
    // exceed it.
    for (const Case& check : {Case{0, false}, Case{10, false}, Case{11, true}}) {
        // A fresh capture for each round, so that lines from an earlier win cannot satisfy the
        // checks.
        engine::LogCapture lines;
        machine->onCheckFinished(check.win, nullptr);
        EXPECT_EQ(lines.contains("showRate"), check.rates) << check.win;
        EXPECT_TRUE(lines.contains(std::to_string(check.win)));
        EXPECT_TRUE(machine->m_canSpin) << "the continuation ran at once";
    }
}

TEST_F(MachineSpinTest, TheAdvertisingHookCountsEverySpin) {
    // With an interval of 2 the first spin only counts and the second shows the advertisement,
    // hence one call for two spins.
    player().m_applovinInterval = 2;
    ClassicSlots* machine = addMachine<ClassicSlots>();
    // One scripted answer serves both spins.
    scriptSpin(kClassic, answer({result(kLosing)}, kStartCoins - kFirstBet));
    for (int spin = 1; spin <= 2; ++spin) {
        machine->onClkSpin();
        awaitAnswer(*machine);
        ASSERT_GE(awaitIdle(*machine), 0);
    }
    EXPECT_TRUE(m_log->contains("spinCount=1, applovin=2"));
    EXPECT_TRUE(m_log->contains("spinCount=2, applovin=2"));
    EXPECT_EQ(m_log->count("jni:showAppLovin"), 1u);
}

// Walks the tree depth first and appends the text of each label below the node. The node itself is
// not looked at, and texts already in the list stay.
void collectTexts(engine::Node* node, std::vector<std::string>* texts) {
    for (engine::Node* child : node->getChildren()) {
        if (const auto* label = dynamic_cast<LightLabelTTF*>(child)) {
            texts->push_back(label->getString());
        }
        collectTexts(child, texts);
    }
}

bool anyTextContains(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& text : texts) {
        if (text.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST_F(MachineSpinTest, ALevelUpIsCelebratedBeforeABigWinOfTheSameSpin) {
    ClassicSlots* machine = addMachine<ClassicSlots>();
    Json::Value body = answer({result(kLosing, 300, 300)}, kStartCoins - kFirstBet + 300 + 500);
    body["result"]["account"]["is_level_up"] = true;
    body["result"]["account"]["level_up_bonus"] = 500;
    body["result"]["win_type"]["BIG_WIN"] = 300;
    scriptSpin(kClassic, body);
    machine->onClkSpin();
    awaitAnswer(*machine);
    ASSERT_GE(awaitIdle(*machine), 0);
    ASSERT_EQ(machine->m_bigWinTypes, std::vector<int>{300});
    EXPECT_EQ(machine->m_displayScreen->getMod(), DISPLAY_ANIMATION);
    std::vector<std::string> texts;
    collectTexts(machine->m_displayScreen, &texts);
    EXPECT_TRUE(anyTextContains(texts, "LEVEL UP"));
    EXPECT_TRUE(anyTextContains(texts, "500 as a bonus"));
    EXPECT_FALSE(anyTextContains(texts, "YOU'VE WON")) << "the big win asked for second is dropped";
    EXPECT_EQ(player().getCoin(), kStartCoins - kFirstBet + 800);
}

TEST_F(MachineSpinTest, TheBetListOpensOnlyWhenBettingIsFreeAndAChosenBetIsTheNextSpinsBet) {
    ClassicSlots* machine = addMachine<ClassicSlots>();
    const auto* clip = findUnder<CCClippingRegionNode>(machine);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getClippingRegion(), engine::Rect(365, 229, 400, 500));

    machine->lockSpin();
    machine->betSelect();
    EXPECT_FALSE(machine->m_betCloseSprite->isVisible()) << "refused while betting is locked";
    machine->unlockSpin(0);
    // Set by hand after the lock has been lifted, so that auto-spin alone is the reason for the
    // second refusal.
    machine->m_autoSpin = 1;
    machine->betSelect();
    EXPECT_FALSE(machine->m_betCloseSprite->isVisible()) << "refused during auto-spin";
    machine->m_autoSpin = 0;

    machine->betSelect();
    EXPECT_TRUE(machine->m_betCloseSprite->isVisible());
    // While the list is open both ways to open it are disabled and the closing picture shows; a
    // choice turns all three back.
    EXPECT_FALSE(machine->m_betOpenBtn->isEnabled());
    EXPECT_FALSE(machine->m_betLabelBtn->isEnabled());
    ASSERT_NE(machine->m_betRangeView->getContent(), nullptr);
    // Longer than the list needs to slide up.
    director().runFor(0.3f);
    // Calls the delegate method directly with the amount, as the view does after a touch. Labels
    // and keys must follow at once.
    machine->onBetSelected(50);
    EXPECT_EQ(machine->getBet(), 50);
    EXPECT_EQ(machine->m_totalBetLabel->getNumber(), 50);
    EXPECT_TRUE(machine->m_betOpenBtn->isEnabled() && machine->m_betLabelBtn->isEnabled());
    EXPECT_FALSE(machine->m_betCloseSprite->isVisible());

    scriptSpin(kClassic, answer({result(kLosing)}, kStartCoins - 50));
    machine->onClkSpin();
    awaitAnswer(*machine);
    EXPECT_EQ(m_server->requests().back().query, "bet=50&uid=7001&token=t0k3n");
    EXPECT_EQ(player().getCoin(), kStartCoins - 50);
}

// The answer is held back until the machine has left the scene, so it can only arrive too late.
// Neither the success path nor the error dialog may run for it.
TEST_F(MachineSpinTest, LeavingTheMachineCancelsItsSpinWhoseAnswerThenReachesNobody) {
    ClassicSlots* machine = addMachine<ClassicSlots>();
    scriptSpin(kClassic, text(answer({result(kLosing)}, kStartCoins - kFirstBet)), 200, true);
    machine->onClkSpin();
    ASSERT_TRUE(director().runUntil([&] { return m_server->heldCount() == 1; }, 10.0));
    // Keeps the request alive without its machine, so that its state can be watched until the
    // transfer ends.
    const engine::RefPtr<ClassicSlotsBasicAPI> request = machine->m_spinAPI;
    machine->removeFromParent();
    m_server->releaseHeldAnswers();
    // The transfer thread lets go of the request once it ends, aborted or not.
    EXPECT_TRUE(director().runUntil(
        [&] {
            const int state = request->getState();
            return state == GGHTTPRequest::kStateCompleted || state == GGHTTPRequest::kStateFailed;
        },
        10.0));
    // One more second for a late delivery to reach someone, if it could.
    director().runFor(1.0f);
    EXPECT_FALSE(m_log->contains("classic succeed"));
    EXPECT_EQ(findInScene<ConnectionErrorDialog>(), nullptr);
}

TEST_F(MachineSpinTest, OddResultsEndTheSpinWithoutLightingWhatIsNotThere) {
    struct Odd {
        const char* name;
        Matrix matrix;
        std::vector<int> winLine;
        std::vector<int> lineChoose;
        std::size_t lit;
    };
    // Each case expects only symbols that exist to be lit. Rows -1 and 3 lie outside 0 to 2, which
    // leaves reel 3; a line of one entry covers reel 1 alone; of the middle symbols -4, 0 and 2
    // only the last is known; and a fourth reel or row is ignored, which leaves three.
    const std::vector<Odd> odds = {
        {"rows outside the reel", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, {-1, 3, 1}, {1, 1, 1}, 1},
        {"short line", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, {1}, {1, 1, 1}, 1},
        {"unknown symbols", {{99, -4, 3}, {1, 0, 3}, {1, 2, 3}}, {1, 1, 1}, {1, 1, 1}, 1},
        {"extra reels and rows", {{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, {5, 5, 5}}, {1, 1, 1, 1}, {1, 1, 1, 1}, 3},
    };
    // The same machine plays all cases, so a highlight left over from one spin would spoil the
    // count of the next.
    ClassicSlots* machine = addMachine<ClassicSlots>();
    for (const Odd& odd : odds) {
        SCOPED_TRACE(odd.name);
        Json::Value one = result(odd.matrix, 20, 20);
        addLine(one, odd.winLine, odd.lineChoose, 20);
        // The answer restores the full balance each time, so the coin check below expects the same
        // amount in every round.
        scriptSpin(kClassic, answer({one}, kStartCoins));
        machine->onClkSpin();
        awaitAnswer(*machine);
        ASSERT_GE(awaitIdle(*machine), 0);
        EXPECT_EQ(effectsOnLayer(*machine), odd.lit);
        EXPECT_EQ(player().getCoin(), kStartCoins);
        EXPECT_TRUE(machine->m_canSpin);
    }
}

}  // namespace
