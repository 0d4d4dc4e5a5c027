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

}  // namespace
