// The tournament panel against a loopback game-play service: the first build, the 10 s poll,
// the state changes in both directions, the cards of the ranking and the leaders, and that a
// panel that has gone hears no answer.
#include <gtest/gtest.h>

#include "Data/DataCenter.h"
#include "Dialog/TournamentDialog.h"
#include "Network/GGHTTPRequest.h"
#include "Network/MatchCenter.h"
#include "SceneTestSupport.h"
#include "Scene/GameScene/MatchCards.h"
#include "Scene/GameScene/MatchLayer.h"
#include "Widget/AvatarView.h"
#include "Widget/GGButton.h"
#include "Widget/NumberLabel.h"
#include "engine/graphics/Label.h"

namespace {

constexpr const char* kMatchPath = "/app/match.getRankInfo";

class MatchLayerTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        DataCenter::getInstance()->m_playerId = "42";
        DataCenter::getInstance()->m_classicSlotsApi = m_server.baseUrl();
        MatchCenter& match = *MatchCenter::getInstance();
        match.m_endTime = 1000;
        match.m_currentTime = 400;
        match.m_receivedTime = m_clock.nowMilliseconds();
    }
    // An answer with `range` ranks around the player (ids 40, 41, ...), the player's own id 42.
    static std::string answer(const char* state, long long tourId, int range, long long firstWin = 900) {
        std::string entries;
        for (int i = 0; i < range; ++i) {
            entries += std::string(i ? "," : "") + R"({"uid": ")" + std::to_string(40 + i) + R"(", "rank": )" +
                       std::to_string(3 + i) + R"(, "win": )" + std::to_string(firstWin - 100 * i) +
                       R"(, "player_info": {"playerId": )" + std::to_string(40 + i) + R"(, "name": "P"}})";
        }
        return std::string(R"({"status": "ok", "match_status": ")") + state +
               R"(", "end_time": 5000, "current_time": 1500, "frozen_end_time": 2100, "jackpot": 123456,
          "total_players": 9, "current_tour_id": )" +
               std::to_string(tourId) + R"(, "player_range": [)" + entries + R"(],
          "top_ranks": [{"uid": "7", "win": 5000, "bonus": 800, "player_info": {"playerId": 7}}]})";
    }
    MatchLayer* startPanel() { return runWith(MatchLayer::create()); }
    // Plays up to the next poll, then waits for its answer.
    void pollOnce(std::size_t answersSoFar) {
        const std::size_t sent = m_log.count("urlData ->");
        for (int frame = 0; frame < 60 * 15 && m_log.count("urlData ->") == sent; ++frame) {
            play(1.0f / 60.0f);
        }
        ASSERT_EQ(m_log.count("urlData ->"), sent + 1);
        ASSERT_TRUE(director().runUntil(
            [&] { return m_log.count("m_getMatchAPI is") + m_log.count("m_getMatchAPI failed") > answersSoFar; }, 5.0));
    }
    const engine::LogCapture m_log;
};

TEST_F(MatchLayerTest, FirstBuildShowsTheTimeLeftAndTheRankTab) {
    m_clock.advanceMilliseconds(2500);
    MatchLayer* panel = startPanel();
    ASSERT_NE(panel, nullptr);
    // 1000 - 400 - 2 whole seconds since the answer, no allowance.
    EXPECT_EQ(panel->getTimer()->getSeconds(), 598);
    EXPECT_EQ(MatchCenter::getInstance()->m_matchStatus, MatchCenter::kMatching);
    EXPECT_TRUE(panel->getRankLayer()->isVisible());
    EXPECT_FALSE(panel->getTopLayer()->isVisible());
    EXPECT_FALSE(panel->getRankButton()->isEnabled());
    EXPECT_TRUE(panel->getTopButton()->isEnabled());
    EXPECT_TRUE(panel->getStateLayer()->isShowingInfo());
}

TEST_F(MatchLayerTest, PollsEveryTenSecondsAndKeepsTheClockWithinItsSlack) {
    m_server.script(kMatchPath, {200, answer("MATCHING", 5, 2)});
    MatchLayer* panel = startPanel();
    play(9.9f);
    EXPECT_EQ(m_log.count("urlData ->"), 0u);
    pollOnce(0);
    EXPECT_TRUE(m_log.contains("m_getMatchAPI isSuccess"));
    // 5000 - 1500 + 5: far from the running clock, though the state did not change: fixTimer resets it.
    EXPECT_EQ(panel->getTimer()->getSeconds(), 3504);
    EXPECT_EQ(panel->getStateLayer()->getPlayersLabel()->getString(), "9");
    pollOnce(1);
    EXPECT_EQ(m_log.count("urlData ->"), 2u);
    EXPECT_FALSE(m_log.contains("topAction"));
}

TEST_F(MatchLayerTest, EndOfATournamentShowsTheLeadersAndANewOneTheRanking) {
    // The player (id 42, third in the range) scored in the tournament that ends.
    m_server.scriptSequence(kMatchPath, {{200, answer("MATCHING", 5, 2)},
                                         {200, answer("FROZEN", 5, 3)},
                                         {200, answer("MATCHING", 6, 2)},
                                         {200, answer("MATCHING", 7, 2)}});
    MatchLayer* panel = startPanel();
    pollOnce(0);
    EXPECT_FALSE(m_log.contains("topAction"));

    pollOnce(1);
    EXPECT_NE(findInScene<TournamentDialog>(), nullptr);
    EXPECT_EQ(m_log.count("topAction"), 1u);
    EXPECT_TRUE(panel->getTopLayer()->isVisible());
    EXPECT_FALSE(panel->getRankLayer()->isVisible());
    EXPECT_FALSE(panel->getStateLayer()->isShowingInfo());
    // Frozen: the clock runs to the end of the pause, 2100 - 1500 + 5, less the second shown at once.
    EXPECT_EQ(panel->getTimer()->getSeconds(), 604);
    EXPECT_EQ(panel->getTopLayer()->getCard(0)->getPrizeLabel()->getString(), "$ 800");

    pollOnce(2);
    EXPECT_EQ(m_log.count("rankAction"), 1u);
    EXPECT_TRUE(panel->getRankLayer()->isVisible());
    EXPECT_TRUE(panel->getStateLayer()->isShowingInfo());

    // A new tour id while one runs counts as an end too.
    pollOnce(3);
    EXPECT_EQ(m_log.count("topAction"), 2u);
}

TEST_F(MatchLayerTest, NoTournamentLeavesThePanelAsItWas) {
    m_server.script(kMatchPath, {200, answer("NONE", 5, 2)});
    MatchLayer* panel = startPanel();
    const int seconds = panel->getTimer()->getSeconds();
    pollOnce(0);
    EXPECT_TRUE(m_log.contains("No match yet"));
    EXPECT_LT(panel->getTimer()->getSeconds(), seconds) << "the clock ran on, not reset to the answer";
    EXPECT_TRUE(panel->getStateLayer()->isShowingInfo());
    EXPECT_EQ(panel->getStateLayer()->getPlayersLabel()->getString(), "0");
}

TEST_F(MatchLayerTest, EnteredWithoutStandingsItShowsTheNoTournamentPictureUntilOneRuns) {
    // The player chose to play without the tournament: no answer was ever decoded.
    MatchCenter::getInstance()->m_receivedTime = 0;
    m_server.scriptSequence(kMatchPath, {{200, answer("NONE", 5, 2)}, {200, answer("MATCHING", 5, 2)}});
    MatchLayer* panel = startPanel();
    ASSERT_NE(panel, nullptr);
    const auto expectTournamentShown = [&](bool shown) {
        EXPECT_EQ(panel->getStateLayer()->isShowingInfo(), shown);
        EXPECT_EQ(panel->getTimer()->isVisible(), shown);
        EXPECT_EQ(panel->getRankButton()->getParent()->isVisible(), shown) << "the tab bar";
        EXPECT_EQ(panel->getRankLayer()->isVisible(), shown);
        EXPECT_FALSE(panel->getTopLayer()->isVisible());
    };
    expectTournamentShown(false);
    pollOnce(0);
    EXPECT_TRUE(m_log.contains("No match yet"));
    expectTournamentShown(false);
    pollOnce(1);
    expectTournamentShown(true);
    EXPECT_EQ(m_log.count("rankAction"), 1u);
    EXPECT_EQ(panel->getStateLayer()->getPlayersLabel()->getString(), "9");
}

TEST_F(MatchLayerTest, RankCardsTurnOnlyWhenTheirEntryChanged) {
    m_server.scriptSequence(kMatchPath, {{200, answer("MATCHING", 5, 3)}, {200, answer("MATCHING", 5, 3, 950)}});
    MatchLayer* panel = startPanel();
    pollOnce(0);
    RankLayer* ranks = panel->getRankLayer();
    // Card 1 changes 1 s + 0.3 s after the answer, and shows its new face at the half turn.
    play(1.25f);
    EXPECT_EQ(ranks->getCard(1)->getRankLabel()->getString(), "# ");
    play(0.6f);
    EXPECT_EQ(ranks->getCard(1)->getRankLabel()->getString(), "# 4");
    EXPECT_EQ(ranks->getCard(1)->getScoreLabel()->getString(), "800");
    play(2.0f);
    EXPECT_TRUE(ranks->getCard(2)->isVisible());
    EXPECT_TRUE(ranks->getCard(2)->isSelfCover()) << "id 42 is the player";
    EXPECT_EQ(ranks->getCard(2)->getAvatar()->getAvatarKey(), "42");
    EXPECT_EQ(ranks->getCard(0)->getAvatar()->getAvatarKey(), "40");
    EXPECT_FALSE(ranks->getCard(3)->isVisible()) << "missing entries hide their cards";
    EXPECT_FALSE(ranks->getCard(4)->isVisible());

    // The next poll is due 10 s after the first answer, part of which has been played already.
    pollOnce(1);
    // Every win changed by 50: all three turn; the unchanged missing ones do not.
    EXPECT_EQ(ranks->getCard(0)->numberOfRunningActions(), 1u);
    EXPECT_EQ(ranks->getCard(3)->numberOfRunningActions(), 1u) << "an empty entry is never 'the same'";
    play(2.5f);
    EXPECT_EQ(ranks->getCard(0)->getScoreLabel()->getString(), "950");
}

// The card's score is large enough to read on a TV, so a long one is shortened rather than run
// off the card.
TEST_F(MatchLayerTest, ARankCardShowsItsScoreInFullWhereItFitsAndShortenedWhereNot) {
    const std::pair<long long, std::string> cases[] = {
        {950, "950"}, {920000, "920,000"}, {999999, "999,999"}, {1234567, "1.23M"}, {12345678, "12.3M"}, {2500000000, "2.50B"},
    };
    for (const auto& [win, shown] : cases) {
        SCOPED_TRACE(win);
        MatchInfo entry;
        entry.valid = true;
        entry.uid = "40";
        entry.rank = 3;
        entry.win = win;
        RankInfo* card = runWith(RankInfo::create(entry));
        ASSERT_NE(card, nullptr);
        const engine::Label* score = card->getScoreLabel();
        EXPECT_EQ(score->getString(), shown);
        EXPECT_GE(score->getFontSize(), 21.0f);
        EXPECT_LE(score->getPositionX() + score->getTextSize().width, card->getContentSize().width);
    }
}

TEST_F(MatchLayerTest, APanelThatHasGoneHearsNoAnswer) {
    m_server.script(kMatchPath, heldAnswer(answer("FROZEN", 5, 2)));
    startPanel();
    play(10.0f);
    ASSERT_TRUE(director().runUntil([&] { return m_server.heldCount() == 1; }, 5.0));
    director().replaceScene(engine::Scene::create());
    director().runFrames(2);
    // Cancelled by the scene change: nothing is left to wait for, though the server still holds
    // the answer.
    EXPECT_EQ(GGHTTPRequest::getUndeliveredCount(), 0);
    EXPECT_EQ(m_server.heldCount(), 1u);
    m_server.releaseHeldAnswers();
    EXPECT_TRUE(director().runUntil([] { return GGHTTPRequest::getCancelledInFlightCount() == 0; }, 10.0));
    settle();
    play(11.0f);
    EXPECT_FALSE(m_log.contains("m_getMatchAPI is"));
    EXPECT_EQ(m_server.requestCount(), 1u);
}

}  // namespace
