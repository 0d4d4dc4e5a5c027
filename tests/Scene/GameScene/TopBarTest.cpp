// The top bar against a loopback account service: the count-down, the due button and its
// automatic collection, the retry of a failed next-bonus request, the collection failure, the
// coin flight and the count-up, and that a bar that has gone hears no answer.
#include <gtest/gtest.h>

#include "Data/DataCenter.h"
#include "Dialog/ConnectionErrorDialog.h"
#include "Data/CustomUtil.h"
#include "Scene/GameScene/TopBar.h"
#include "Widget/NoticeBanner.h"
#include "SceneTestSupport.h"
#include "Widget/GGButton.h"
#include "Widget/NumberLabel.h"
#include "engine/base/Value.h"
#include "engine/events/NotificationCenter.h"
#include "engine/graphics/Label.h"
#include "engine/graphics/ProgressTimer.h"
#include "engine/scene/KeypadDispatcher.h"

namespace {

class TopBarTest : public SceneTest {
protected:
    // The account has to be filled in before a test creates the bar, which shows these values at
    // once. 30 of 120 experience points give the 25 percent the first test expects.
    void SetUp() override {
        SceneTest::SetUp();
        DataCenter& data = *DataCenter::getInstance();
        data.m_playerId = "42";
        data.m_token = "tok";
        data.m_coin = 1000;
        data.m_level = 7;
        data.m_experience = 30;
        data.m_levelMaxXp = 120;
        // The winner ticker under the bar asks the same server and hears "not found".
        data.m_classicSlotsApi = m_server.baseUrl();
    }
    // Builds the service's answer: seconds until the bonus is due, with 0 meaning it is due
    // already, and the amount the bonus label shows.
    static std::string nextBonus(int seconds, int credits = 500) {
        return R"({"status": "ok", "seconds": )" + std::to_string(seconds) + R"(, "credits_to_award": )" +
               std::to_string(credits) + "}";
    }
    // Compares the path alone, as the query is recorded apart from it, and counts what has reached
    // the server rather than what the bar has logged.
    std::size_t requestsTo(const std::string& path) const {
        std::size_t count = 0;
        for (const RecordedRequest& request : m_server.requests()) {
            count += request.path == path ? 1 : 0;
        }
        return count;
    }
    // Steps until the answer to the next-bonus request number `count` (or its failure) is in.
    void awaitNextBonus(std::size_t count) {
        // Success logs "timeout =" and failure logs "m_getNextBonusAPI", so the sum counts
        // finished requests of both kinds. The count runs from the start of the test: after
        // awaitNextBonus(1), the next answer is awaited with 2. A failed assertion leaves only
        // this helper, not the calling test.
        ASSERT_TRUE(director().runUntil([&] { return m_log.count("timeout =") + m_log.count("m_getNextBonusAPI") >= count; }, 5.0));
    }
    // Ends on success, refusal or a missing answer alike, so the caller must check which it was.
    // It looks through the whole log, so after a first collection it would return at once.
    void awaitCollect() {
        ASSERT_TRUE(director().runUntil([&] {
            return m_log.contains("collect coin=") || m_log.contains("m_collectBonusAPI failed") ||
                   m_log.contains("onCollectBonusAPI not succeed");
        }, 5.0));
    }
    // Built with the fixture, before SetUp runs, so one capture serves the whole test and its
    // counts add up across requests.
    const engine::LogCapture m_log;
    TopBar* startBar() {
        TopBar* bar = runWith(TopBar::create());
        EXPECT_NE(bar, nullptr);
        return bar;
    }
    static constexpr const char* kNextBonus = "/player/gettimeuntilbonus";
    static constexpr const char* kCollect = "/player/collectbonus";
};

TEST_F(TopBarTest, ShowsTheAccountAtOnce) {
    TopBar* bar = startBar();
    EXPECT_EQ(bar->getLevelLabel()->getString(), "7");
    EXPECT_FLOAT_EQ(bar->getExperienceBar()->getPercentage(), 25.0f);
    EXPECT_EQ(bar->getBalanceLabel()->getString(), "$ 1,000");
    EXPECT_FALSE(bar->getBonusButton()->isVisible());
    awaitNextBonus(1);
}

TEST_F(TopBarTest, CountsDownThenCollectsThreeSecondsAfterTheBonusFallsDue) {
    // The second next-bonus request gets no answer, so the bar keeps what the collection left.
    m_server.scriptSequence(kNextBonus, {{200, nextBonus(5)}, brokenAnswer()});
    m_server.script(kCollect, {200, R"({"status": "ok", "newCredits": 1500})"});
    TopBar* bar = startBar();
    awaitNextBonus(1);
    EXPECT_TRUE(m_log.contains("yes"));
    EXPECT_TRUE(bar->getCountDownLabel()->isVisible());
    EXPECT_EQ(bar->getCountDownLabel()->getString(), "00:00:05");
    // The label follows the played time: 5 s less 2 s leaves 00:00:03.
    play(2.0f);
    EXPECT_EQ(bar->getCountDownLabel()->getString(), "00:00:03");

    // 5.1 s after the answer the 5 s are over, so the button and the bonus label take the
    // count-down's place.
    play(3.1f);
    EXPECT_TRUE(m_log.contains("times up"));
    EXPECT_FALSE(bar->getCountDownLabel()->isVisible());
    EXPECT_EQ(bar->getCountDownLabel()->getString(), "---");
    EXPECT_TRUE(bar->getBonusButton()->isVisible());
    EXPECT_TRUE(bar->getBonusLabel()->isVisible());
    // The bonus fell due at 5 s and collection follows 3 s later, at 8 s. This step stops at 7.8
    // s, where no request may have been sent, and the next one passes the mark at 8.1 s.
    play(2.7f);
    EXPECT_EQ(requestsTo(kCollect), 0u);
    play(0.3f);
    awaitCollect();
    EXPECT_FALSE(bar->getBonusButton()->isVisible());
    EXPECT_EQ(bar->getCountDownLabel()->getString(), "--:--:--");
    // The collect answer asks for the next bonus time again.
    awaitNextBonus(2);
}

TEST_F(TopBarTest, BonusAlreadyDueIsCollectedWithoutAKeyAndTheAmountAlternates) {
    m_server.script(kNextBonus, {200, nextBonus(0, 2500)});
    // Unanswered, so the label keeps the cycle it started with.
    m_server.script(kCollect, heldAnswer(R"({"status": "ok", "newCredits": 3500})"));
    TopBar* bar = startBar();
    awaitNextBonus(1);
    EXPECT_TRUE(bar->getBonusButton()->isVisible());
    EXPECT_FALSE(bar->getCountDownLabel()->isVisible());
    const engine::Label* label = bar->getBonusLabel();
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getString(), "$ 2,500") << "from the start, the amount the collection credits";
    play(3.5f);
    EXPECT_EQ(label->getString(), "FREE COINS");
    play(3.0f);
    EXPECT_EQ(label->getString(), "$ 2,500");
    EXPECT_TRUE(director().runUntil([&] { return m_server.heldCount() == 1; }, 5.0)) << "collected 3 s after due";
}

TEST_F(TopBarTest, CoinsFlyToTheBalanceWhichCountsUpAfterOneSecond) {
    m_server.scriptSequence(kNextBonus, {{200, nextBonus(0)}, brokenAnswer()});
    m_server.script(kCollect, {200, R"({"status": "ok", "newCredits": 1600})"});
    // Stays 0 until the notification arrives; -1 would mean it came with an object that is not an
    // engine::Float.
    float postedSeconds = 0;
    TopBar* bar = startBar();
    awaitNextBonus(1);
    // The bonus button serves as the observer's key. The lambda writes to a local variable, so the
    // observer is removed under the same key before the test ends.
    engine::NotificationCenter::shared().addObserver(bar->getBonusButton(), "updateAccount", [&](engine::Ref* object) {
        const auto* seconds = dynamic_cast<engine::Float*>(object);
        postedSeconds = seconds ? seconds->getValue() : -1.0f;
    });
    play(3.0f);
    awaitCollect();
    // The account holds the new balance as soon as the answer is in, while the label keeps showing
    // the old one until the count-up.
    ASSERT_EQ(DataCenter::getInstance()->m_coin, 1600);

    // Coins are recognised by z-order 1 among the bar's children. The pair holds all coins first,
    // then the visible ones.
    auto coins = [&] {
        int shown = 0;
        int all = 0;
        for (engine::Node* child : bar->getChildren()) {
            if (child->getZOrder() == 1) {
                ++all;
                shown += child->isVisible() ? 1 : 0;
            }
        }
        return std::pair{all, shown};
    };
    EXPECT_EQ(coins(), std::pair(30, 0));
    // At 0.72 s coins 0 to 14 have started, the last of them at 0.70 s; coin 15 would start at
    // 0.75 s. That makes 15 of 30.
    play(0.72f);
    EXPECT_EQ(coins(), std::pair(30, 15)) << "coin i starts at i x 0.05 s";
    EXPECT_EQ(bar->getBalanceLabel()->getString(), "$ 1,000");
    EXPECT_FLOAT_EQ(postedSeconds, 0.0f);
    // At 1.05 s the one-second delay is over and the notification carries 1.5, the seconds the
    // count-up takes.
    play(0.33f);
    EXPECT_FLOAT_EQ(postedSeconds, 1.5f);
    // 1.8 s is 0.8 s into the 1.5 s count-up, so the label must be strictly between the old and
    // the new balance.
    play(0.75f);
    const long long halfway = bar->getBalanceLabel()->getShownNumber();
    EXPECT_GT(halfway, 1000);
    EXPECT_LT(halfway, 1600);
    // 2.6 s lies past both the end of the count-up at 2.5 s and the landing of the last coin,
    // which starts at 29 x 0.05 = 1.45 s and flies for 1 s.
    play(0.8f);
    EXPECT_EQ(bar->getBalanceLabel()->getString(), "$ 1,600");
    EXPECT_EQ(coins().first, 0) << "the last coin landed 2.45 s after the first started";
    engine::NotificationCenter::shared().removeAllObservers(bar->getBonusButton());
}

TEST_F(TopBarTest, FailedNextBonusRequestIsSentAgainFifteenSecondsLater) {
    m_server.script(kNextBonus, brokenAnswer());
    startBar();
    awaitNextBonus(1);
    EXPECT_TRUE(m_log.contains("m_getNextBonusAPI failed"));
    // The question mark ties the match to the logged request with its query, so other log lines
    // that mention the path are not counted.
    const std::string sent = std::string(kNextBonus) + "?";
    // The two steps stop at 14.9 s and 15.1 s, on either side of the 15 s wait.
    play(14.9f);
    EXPECT_EQ(m_log.count(sent), 1u);
    play(0.2f);
    EXPECT_EQ(m_log.count(sent), 2u);
    awaitNextBonus(2);
}

TEST_F(TopBarTest, ChoosingTheBonusWhileTheCountDownRunsCollectsAtOnce) {
    m_server.script(kNextBonus, {200, nextBonus(600)});
    m_server.script(kCollect, {200, R"({"status": "error"})"});
    TopBar* bar = startBar();
    awaitNextBonus(1);
    EXPECT_FALSE(bar->getNotice()->isShowing());
    bar->collectAction();
    const long long left = (DataCenter::getInstance()->m_nextBonusTime - CustomUtil::getCurrentTime()) / 1000;
    // The player hears when the coins are due.
    ASSERT_TRUE(bar->getNotice()->isShowing());
    EXPECT_EQ(bar->getNotice()->getText(), "Next free coins in " + CustomUtil::formatTimeout(left));
    EXPECT_GT(left, 590);
    EXPECT_TRUE(m_log.contains("bonus asked " + std::to_string(left) + " s early"));
    awaitCollect();
    EXPECT_TRUE(m_log.contains("onCollectBonusAPI not succeed"));
    EXPECT_EQ(DataCenter::getInstance()->m_coin, 1000);
    play(NoticeBanner::kShownSeconds + 0.1f);
    EXPECT_FALSE(bar->getNotice()->isShowing());
}

TEST_F(TopBarTest, ABonusThatFallsDueShowsTheAmountItCredits) {
    // Due by the time the count-down starts: the bar goes straight to the button.
    m_server.script(kNextBonus, {200, nextBonus(0, 1000)});
    m_server.script(kCollect, heldAnswer(R"({"status": "ok", "newCredits": 2000})"));
    TopBar* bar = startBar();
    awaitNextBonus(1);
    EXPECT_TRUE(bar->getBonusLabel()->isVisible());
    EXPECT_EQ(bar->getBonusLabel()->getString(), "$ 1,000");
    EXPECT_FALSE(bar->getNotice()->isShowing()) << "a due bonus needs no notice";
}

TEST_F(TopBarTest, CollectionWithoutAnAnswerShowsErrorFiveWhoseRetryCollectsAgain) {
    m_server.script(kNextBonus, {200, nextBonus(0)});
    m_server.scriptSequence(kCollect, {brokenAnswer(), {200, R"({"status": "ok", "newCredits": 1600})"}});
    startBar();
    awaitNextBonus(1);
    play(3.0f);
    awaitCollect();
    EXPECT_TRUE(m_log.contains("m_collectBonusAPI failed"));
    EXPECT_TRUE(m_log.contains("error code = 5"));
    ConnectionErrorDialog* dialog = findInScene<ConnectionErrorDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->hasRetryAction());

    director().getContext().keypadDispatcher().queueKey(engine::keys::kCenter);
    play(1.0f / 60.0f);
    ASSERT_TRUE(director().runUntil([&] { return DataCenter::getInstance()->m_coin == 1600; }, 5.0));
    EXPECT_EQ(requestsTo(kCollect), 2u);
}

TEST_F(TopBarTest, CreditChangeRefreshesLevelExperienceAndBalance) {
    TopBar* bar = startBar();
    awaitNextBonus(1);
    DataCenter& data = *DataCenter::getInstance();
    data.m_level = 8;
    data.m_experience = 60;
    data.m_coin = 2000;
    // Changing the account alone does not reach the bar; the notification makes it read the values
    // again. The level changes at once, the experience bar gets 0.5 s to arrive at 60 / 120 = 50
    // percent, and the balance has 2.5 s in all to count up.
    engine::NotificationCenter::shared().postNotification("creditChange");
    EXPECT_EQ(bar->getLevelLabel()->getString(), "8");
    play(0.5f);
    EXPECT_FLOAT_EQ(bar->getExperienceBar()->getPercentage(), 50.0f);
    play(2.0f);
    EXPECT_EQ(bar->getBalanceLabel()->getString(), "$ 2,000");
}

TEST_F(TopBarTest, ABarThatHasGoneHearsNoAnswer) {
    m_server.script(kNextBonus, heldAnswer(nextBonus(0)));
    startBar();
    // Waits until the request has reached the server; otherwise the scene could go before there
    // was an answer to miss.
    ASSERT_TRUE(director().runUntil([&] { return m_server.heldCount() == 1; }, 5.0));
    director().replaceScene(engine::Scene::create());
    // Gives the director frames to carry out the scene change before the answer is released.
    director().runFrames(2);
    m_server.releaseHeldAnswers();
    settle();
    // Longer than the 3 s after which a bonus already due would be collected, so a bar still
    // listening would show itself by a collect request.
    play(5.0f);
    EXPECT_FALSE(m_log.contains("timeout ="));
    EXPECT_EQ(requestsTo(kCollect), 0u);
}

}  // namespace
