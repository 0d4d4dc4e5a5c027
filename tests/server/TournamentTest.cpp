/*
 * Plays tournaments through HTTP and checks the server's standings, pool and prizes against a
 * tally kept on the test's side. playRound() spins for eight guests and adds their wins and bets
 * to m_wins and m_bets; match() then asks the server for its own view. Time moves only through
 * advanceSeconds(), so a tour ends, freezes and restarts at exact seconds. Balances are read
 * before each clock step that pays, so that a prize shows as the difference.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "TestServer.h"

namespace server::test {
namespace {

struct Standing {
    int64_t id;
    int64_t win;
};

// Each test gets a new fixture, so its server starts with the first tour and an untouched pool.
// Eight players are enough for three prize places with losers left over, and for a range of five
// that meets both ends of the ranking.
class TournamentTest : public ::testing::Test {
protected:
    TournamentTest() {
        for (int i = 0; i < 8; ++i) {
            m_players.push_back(m_server.loginGuest("tv-tour-" + std::to_string(i)));
        }
    }

    Reply match(const Player& player) const {
        return m_server.get("/game/app/match.getRankInfo?uid=" + std::to_string(player.id));
    }

    // Every player spins `spins` times at `bet`; returns the standings in ranking order.
    std::vector<Standing> playRound(int spins, int64_t bet) {
        // The tallies are never cleared, so a second call returns standings over all rounds so
        // far, not over the last one alone.
        for (const Player& player : m_players) {
            for (int i = 0; i < spins; ++i) {
                const Reply reply = m_server.get(m_server.spinTarget("Classic", bet, player));
                EXPECT_EQ(reply.status(), "ok");
                const Json::Value& data = reply.body["result"]["data"];
                // A spin's win is read from the last entry of the data alone. The index operator
                // also creates an entry for a player who won nothing, so all eight are ranked.
                m_wins[player.id] += data[data.size() - 1]["total_win"].asInt64();
                m_bets += bet;
            }
        }
        std::vector<Standing> ranking;
        for (const auto& [id, win] : m_wins) {
            ranking.push_back({id, win});
        }
        std::sort(ranking.begin(), ranking.end(), [](const Standing& a, const Standing& b) {
            // Equal wins are ordered by the lower id, and the server must break ties the same way.
            // Wins of 300, 120 and 120 for ids 5, 9 and 7 rank as 5, 7, 9.
            return a.win != b.win ? a.win > b.win : a.id < b.id;
        });
        return ranking;
    }

    TestServer m_server;
    std::vector<Player> m_players;
    std::map<int64_t, int64_t> m_wins;
    int64_t m_bets = 0;
};

TEST_F(TournamentTest, RunsThenFreezesAndPaysTheTopThreeThenStartsTheNextTour) {
    // The test clock counts milliseconds, while the answer gives its times in seconds.
    const int64_t start = m_server.nowMilliseconds() / 1000;
    const std::vector<Standing> ranking = playRound(5, 100);

    const Reply running = match(m_players[0]);
    ASSERT_EQ(running.status(), "ok");
    const Json::Value& body = running.body;
    EXPECT_EQ(body["match_status"].asString(), "MATCHING");
    EXPECT_EQ(body["current_tour_id"].asInt64(), 1);
    EXPECT_EQ(body["current_time"].asInt64(), start);
    EXPECT_EQ(body["end_time"].asInt64(), start + 300);
    EXPECT_EQ(body["frozen_end_time"].asInt64(), start + 330);
    EXPECT_EQ(body["total_players"].asInt64(), 8);
    // A fiftieth of all bets goes on top of the base pool. Here 8 players make 5 spins at 100, so
    // 4000 / 50 = 80 and the pool is 100080; the shares are then 50040, 30024 and 20016.
    const int64_t pool = 100000 + m_bets / 50;
    EXPECT_EQ(body["jackpot"].asInt64(), pool);
    ASSERT_EQ(body["top_ranks"].size(), 3u);
    const int64_t shares[] = {50, 30, 20};
    for (int place = 0; place < 3; ++place) {
        const Json::Value& entry = body["top_ranks"][place];
        EXPECT_EQ(entry["uid"].asString(), std::to_string(ranking[place].id));
        EXPECT_EQ(entry["win"].asInt64(), ranking[place].win);
        EXPECT_EQ(entry["bonus"].asInt64(), pool * shares[place] / 100);
        EXPECT_EQ(entry["player_info"]["playerId"].asInt64(), ranking[place].id);
    }

    // Prizes are paid when the run ends, to the top three only.
    std::map<int64_t, int64_t> before;
    // Balances are read after the spins and before the clock moves, so only the prize can change
    // them.
    for (const Player& player : m_players) {
        before[player.id] = m_server.credits(player);
    }
    // Exactly 300 seconds, so the tour's end second itself must already count as frozen. No
    // balance is read until the standings request that follows.
    m_server.advanceSeconds(300);
    const Reply frozen = match(m_players[0]);
    EXPECT_EQ(frozen.body["match_status"].asString(), "FROZEN");
    EXPECT_EQ(frozen.body["current_tour_id"].asInt64(), 1);
    for (const Player& player : m_players) {
        int64_t prize = 0;
        for (int place = 0; place < 3; ++place) {
            // Adds the share if the player holds this place; players outside the top three end
            // with a prize of 0.
            prize += ranking[place].id == player.id ? pool * shares[place] / 100 : 0;
        }
        EXPECT_EQ(m_server.credits(player), before[player.id] + prize) << player.id;
        before[player.id] += prize;
    }
    // Asking again pays nothing more, and spins while frozen do not count.
    m_server.get(m_server.spinTarget("Classic", 10, m_players[7]));
    // Another player asks this time, and the top three must still match the first frozen answer.
    const Json::Value after = match(m_players[1]).body["top_ranks"];
    ASSERT_EQ(after.size(), 3u);
    for (Json::ArrayIndex place = 0; place < 3; ++place) {
        for (const char* member : {"uid", "win", "bonus"}) {
            EXPECT_EQ(after[place][member], frozen.body["top_ranks"][place][member]) << member;
        }
    }
    // Player 0 is checked because the frozen spin was player 7's, so a second payment would be the
    // only change.
    EXPECT_EQ(m_server.credits(m_players[0]), before[m_players[0].id]);

    // This completes the 330 seconds, and the next run is counted from there: it ends at start +
    // 630. The new tour lists nobody, so neither the old wins nor the frozen spin carried over.
    m_server.advanceSeconds(30);
    const Reply next = match(m_players[0]);
    EXPECT_EQ(next.body["match_status"].asString(), "MATCHING");
    EXPECT_EQ(next.body["current_tour_id"].asInt64(), 2);
    EXPECT_EQ(next.body["total_players"].asInt64(), 0);
    EXPECT_EQ(next.body["top_ranks"].size(), 0u);
    EXPECT_EQ(next.body["end_time"].asInt64(), start + 330 + 300);
    EXPECT_EQ(next.body["jackpot"].asInt64(), 100000);
}

// No standings request in between: the first spin after the run pays the top three before it
// is played and counts in no tour, and the first after the pause opens the next tour and counts
// in it.
TEST_F(TournamentTest, ASpinRollsADueTourBeforeItIsPlayed) {
    const std::vector<Standing> ranking = playRound(3, 100);
    // 8 players, 3 spins and a bet of 100 make 2400, so the pool is 100048 and the leader's half
    // is 50024.
    const int64_t pool = 100000 + m_bets / 50;
    const auto playerOf = [this](int64_t id) {
        // The result is used without a check for end(), as the ids asked for come from the
        // standings, which hold only m_players' ids.
        return *std::find_if(m_players.begin(), m_players.end(), [id](const Player& p) { return p.id == id; });
    };
    const Player leader = playerOf(ranking[0].id);
    // The last player does the spinning, so the leader's balance can change only by the prize.
    const Player last = playerOf(ranking.back().id);
    const int64_t leaderBefore = m_server.credits(leader);
    // Returns the spin's own win and the tournament win the account shows afterwards.
    const auto spinWin = [this](const Player& player) {
        const Reply reply = m_server.get(m_server.spinTarget("Classic", 10, player));
        EXPECT_EQ(reply.status(), "ok");
        const Json::Value& data = reply.body["result"]["data"];
        return std::pair(data[data.size() - 1]["total_win"].asInt64(),
                         reply.body["result"]["account"]["tournament_win"].asInt64());
    };

    m_server.advanceSeconds(300);
    EXPECT_EQ(spinWin(last).second, 0);
    EXPECT_EQ(m_server.credits(leader), leaderBefore + pool * 50 / 100);

    m_server.advanceSeconds(30);
    const auto [win, tournamentWin] = spinWin(last);
    // The new tour holds this one spin, so its total must equal the spin's win.
    EXPECT_EQ(tournamentWin, win);
    const Json::Value next = match(last).body;
    EXPECT_EQ(next["current_tour_id"].asInt64(), 2);
    EXPECT_EQ(next["total_players"].asInt64(), 1);
    // Opening the next tour must not pay the old leader again.
    EXPECT_EQ(m_server.credits(leader), leaderBefore + pool * 50 / 100);
}

TEST_F(TournamentTest, PlayerRangeIsTheFiveAroundThePlayer) {
    const std::vector<Standing> ranking = playRound(3, 50);
    for (size_t place = 0; place < ranking.size(); ++place) {
        const auto it = std::find_if(m_players.begin(), m_players.end(),
                                     [&](const Player& p) { return p.id == ranking[place].id; });
        const Json::Value range = match(*it).body["player_range"];
        ASSERT_EQ(range.size(), 5u);
        // Two places above the player, shifted to stay inside the ranking. Place 0 starts at 0,
        // place 4 at 2 (ranks 3 to 7), and place 7 at 3 instead of 5 (ranks 4 to 8). Below 2 the
        // subtraction is avoided, since size_t would wrap.
        const size_t first = std::clamp<size_t>(place < 2 ? 0 : place - 2, 0, ranking.size() - 5);
        bool foundSelf = false;
        for (Json::ArrayIndex i = 0; i < range.size(); ++i) {
            EXPECT_EQ(range[i]["rank"].asInt64(), static_cast<int64_t>(first + i + 1));
            EXPECT_EQ(range[i]["uid"].asString(), std::to_string(ranking[first + i].id));
            EXPECT_EQ(range[i]["win"].asInt64(), ranking[first + i].win);
            foundSelf = foundSelf || range[i]["uid"].asString() == std::to_string(it->id);
        }
        EXPECT_TRUE(foundSelf) << "place " << place;
    }
}

// Standings asked between rounds follow every spin since the last request: places, wins, the
// count and the pool are those of all spins so far.
TEST_F(TournamentTest, StandingsFollowTheSpinsBetweenTwoRequests) {
    for (int round = 0; round < 4; ++round) {
        const int64_t bets[] = {10, 50, 100, 500};
        const std::vector<Standing> ranking = playRound(2, bets[round]);
        // Indexes 3 to 6 over the four rounds, so each round compares the view of player 0 with
        // that of a different player.
        for (const Player& player : {m_players[0], m_players[round + 3]}) {
            const Json::Value body = match(player).body;
            EXPECT_EQ(body["total_players"].asInt64(), 8);
            // The fiftieth is taken from the sum of the bets. After round 0 that is 160 / 50 = 3;
            // rounding each bet of 10 by itself would give 0.
            EXPECT_EQ(body["jackpot"].asInt64(), 100000 + m_bets / 50);
            for (Json::ArrayIndex place = 0; place < 3; ++place) {
                EXPECT_EQ(body["top_ranks"][place]["uid"].asString(), std::to_string(ranking[place].id));
                EXPECT_EQ(body["top_ranks"][place]["win"].asInt64(), ranking[place].win);
            }
            for (const Json::Value& entry : body["player_range"]) {
                // Ranks count from 1, the standings from 0.
                const Standing& truth = ranking[static_cast<size_t>(entry["rank"].asInt64() - 1)];
                EXPECT_EQ(entry["uid"].asString(), std::to_string(truth.id)) << "round " << round;
                EXPECT_EQ(entry["win"].asInt64(), truth.win) << "round " << round;
            }
        }
    }
}

// A uid that is missing or not a number is refused as a parameter, while a well-formed one that
// nobody has is an unknown player. A known player who has not spun yet is no error and gets an
// empty range.
TEST_F(TournamentTest, AskingNeedsAKnownPlayer) {
    EXPECT_EQ(m_server.get("/game/app/match.getRankInfo?uid=abc").status(), "invalid_parameter");
    EXPECT_EQ(m_server.get("/game/app/match.getRankInfo").status(), "invalid_parameter");
    EXPECT_EQ(m_server.get("/game/app/match.getRankInfo?uid=9999").status(), "unknown_player");
    const Reply empty = match(m_players[0]);
    EXPECT_EQ(empty.status(), "ok");
    EXPECT_EQ(empty.body["player_range"].size(), 0u);
}

}  // namespace
}  // namespace server::test
