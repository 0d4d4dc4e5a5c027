// The rolling tournament through GetMatchAPI: standings decode into MatchCenter as sent, the
// player finds their own entry, and a tour runs, freezes with its prizes paid, and gives way to
// the next one.
#include "AnswerChecks.h"
#include "Data/DataCenter.h"
#include "EndToEndTest.h"
#include "Network/GetMatchAPI.h"
#include "Network/GetUserInfoAPI.h"
#include "Network/MatchCenter.h"

namespace {

class TournamentFlowTest : public EndToEndTest {
protected:
    // The standings as the server sent them; MatchCenter holds the decoded ones.
    Json::Value fetchStandings() {
        const RequestOutcome outcome = send(GetMatchAPI::create(delegate()));
        EXPECT_TRUE(outcome.success) << outcome.body;
        const Json::Value sent = parseJson(outcome.body);
        const MatchCenter& match = *MatchCenter::getInstance();
        expectRankingDecodedAsSent(sent["top_ranks"], match.m_topRanks, false);
        expectRankingDecodedAsSent(sent["player_range"], match.m_playerRange, true);
        EXPECT_EQ(match.m_jackpot, sent["jackpot"].asInt64());
        EXPECT_EQ(match.m_currentTime, server().nowMilliseconds() / 1000);
        EXPECT_EQ(match.m_receivedTime, deviceClock().nowMilliseconds());
        return sent;
    }

    int64_t storedTour(const std::string& column) const {
        return records().integer("SELECT " + column + " FROM tours ORDER BY id DESC LIMIT 1");
    }
    int64_t storedTourWin() const {
        return records().integer("SELECT COALESCE(SUM(win), 0) FROM tour_entries WHERE player_id = " +
                                 std::to_string(playerId()) + " AND tour_id = " + std::to_string(storedTour("id")));
    }
};

TEST_F(TournamentFlowTest, TourRunsFreezesWithItsPrizePaidAndRollsOver) {
    ASSERT_NO_FATAL_FAILURE(logIn());
    int64_t won = 0;
    for (int i = 0; i < 5; ++i) {
        const SpinRound round = spin(spinMachine(113), 100);
        ASSERT_TRUE(round.outcome.success);
        won += round.request->m_spins.back().totalWin;
    }
    const MatchCenter& match = *MatchCenter::getInstance();
    const std::string& me = DataCenter::getInstance()->m_playerId;

    fetchStandings();
    EXPECT_EQ(match.m_matchStatus, MatchCenter::kMatching);
    EXPECT_EQ(match.m_currentTourId, storedTour("id"));
    EXPECT_EQ(match.m_endTime, storedTour("end_at"));
    EXPECT_EQ(match.m_frozenEndTime, storedTour("frozen_end_at"));
    EXPECT_EQ(match.m_totalPlayers, 1);
    EXPECT_EQ(match.findUserRank().uid, me);
    EXPECT_EQ(match.findUserRank().rank, 1);
    EXPECT_EQ(match.findUserRank().win, won);
    EXPECT_EQ(match.findUserTop().win, storedTourWin());
    EXPECT_TRUE(match.findUserTop().participant.valid);
    EXPECT_EQ(match.findUserTop().participant.name, DataCenter::getInstance()->m_name);

    const int64_t tour = match.m_currentTourId;
    const int64_t creditsBefore = storedAccount().credits;
    advanceClocks(match.m_endTime - match.m_currentTime);
    fetchStandings();
    EXPECT_EQ(match.m_matchStatus, MatchCenter::kFrozen);
    EXPECT_EQ(match.m_currentTourId, tour);
    const int64_t prize = match.findUserTop().bonus;
    EXPECT_GT(prize, 0) << "the only player of a tour is its winner";
    EXPECT_EQ(storedAccount().credits, creditsBefore + prize);
    ASSERT_TRUE(send(GetUserInfoAPI::create(delegate())).success);
    EXPECT_EQ(DataCenter::getInstance()->getCoin(), creditsBefore + prize);

    advanceClocks(match.m_frozenEndTime - match.m_currentTime);
    fetchStandings();
    EXPECT_EQ(match.m_matchStatus, MatchCenter::kMatching);
    EXPECT_EQ(match.m_currentTourId, tour + 1);
    EXPECT_EQ(match.m_totalPlayers, 0);
    EXPECT_TRUE(match.m_topRanks.empty()) << "the lists are replaced whole";
    EXPECT_FALSE(match.findUserTop().valid);
}

TEST_F(TournamentFlowTest, PlayerRangeHoldsTheFiveAroundThePlayerAtTheirPlaces) {
    constexpr int kRivals = 7;
    ASSERT_NO_FATAL_FAILURE(logIn());
    DataCenter& data = *DataCenter::getInstance();
    const DataCenter me = data;
    for (int rival = 0; rival < kRivals; ++rival) {
        const Json::Value login = logInOtherDevice("rival-" + std::to_string(rival));
        ASSERT_EQ(login["status"].asString(), "ok");
        data.m_playerId = login["playerId"].asString();
        data.m_token = login["token"].asString();
        // A different number of spins each, so the wins spread out.
        for (int i = 0; i <= rival; ++i) {
            ASSERT_TRUE(spin(spinMachine(116), 100).outcome.success);
        }
    }
    data = me;
    ASSERT_TRUE(spin(spinMachine(116), 100).outcome.success);

    fetchStandings();
    const MatchCenter& match = *MatchCenter::getInstance();
    const std::string tour = std::to_string(storedTour("id"));
    const std::string mine = std::to_string(storedTourWin());
    const int64_t place =
        1 + records().integer("SELECT COUNT(*) FROM tour_entries WHERE tour_id = " + tour + " AND (win > " + mine +
                              " OR (win = " + mine + " AND player_id < " + data.m_playerId + "))");
    EXPECT_EQ(match.m_totalPlayers, kRivals + 1);
    ASSERT_EQ(match.m_topRanks.size(), 3u);
    ASSERT_EQ(match.m_playerRange.size(), 5u);
    EXPECT_EQ(match.findUserRank().rank, place);
    for (size_t i = 1; i < match.m_playerRange.size(); ++i) {
        EXPECT_EQ(match.m_playerRange[i].rank, match.m_playerRange[i - 1].rank + 1);
        EXPECT_LE(match.m_playerRange[i].win, match.m_playerRange[i - 1].win);
    }
    EXPECT_EQ(match.m_topRanks.front().win,
              records().integer("SELECT MAX(win) FROM tour_entries WHERE tour_id = " + tour));
    EXPECT_EQ(match.findUserTop().valid, place <= 3);
}

}  // namespace
