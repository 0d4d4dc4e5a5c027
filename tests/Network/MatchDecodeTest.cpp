// The tournament answer decoded into MatchCenter, without a network.
#include <gtest/gtest.h>

#include "Data/DataCenter.h"
#include "Network/GetMatchAPI.h"
#include "Network/MatchCenter.h"
#include "NetworkTestSupport.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"

namespace {

using engine::RefPtr;

// The fixture adds a clock with a fixed reading and a known player id, which the arrival time and
// the searches for the player's own entry depend on.
class MatchDecodeTest : public NetworkTest {
protected:
    void SetUp() override {
        // The base part comes first because it replaces the whole player state; an id set earlier
        // would be lost.
        NetworkTest::SetUp();
        engine::setClock(&m_clock);
        DataCenter::getInstance()->m_playerId = "42";
    }
    void TearDown() override {
        // The clock handed over in SetUp is a member of this fixture, so it is withdrawn before
        // the fixture is destroyed and the pointer goes stale.
        engine::setClock(nullptr);
        NetworkTest::TearDown();
    }
    MatchCenter& match() { return *MatchCenter::getInstance(); }

    // The trailing 123 sets this reading apart from the current_time in the answers, so a matching
    // m_receivedTime must come from the clock.
    engine::ManualClock m_clock{1700000000123};
};

// Until an answer arrives there are three top entries and five range entries, all invalid. None
// carries the uid "42", so the search returns an invalid entry with an empty uid.
TEST_F(MatchDecodeTest, BeforeAnyAnswerThePlaceholdersAreInvalid) {
    EXPECT_EQ(match().m_topRanks.size(), 3u);
    EXPECT_EQ(match().m_playerRange.size(), 5u);
    for (const MatchInfo& entry : match().m_topRanks) {
        EXPECT_FALSE(entry.valid);
    }
    const MatchInfo top = match().findUserTop();
    EXPECT_FALSE(top.valid);
    EXPECT_EQ(top.uid, "");
    EXPECT_EQ(match().m_matchStatus, MatchCenter::kOther);
    EXPECT_EQ(match().m_currentTourId, -1);
}

// The lists take the size of the answer: three placeholders become two top entries and five become
// two range entries, with nothing left over.
TEST_F(MatchDecodeTest, AnswerReplacesTheListsWholeAndFillsTheFigures) {
    const RefPtr<GetMatchAPI> request = GetMatchAPI::create(nullptr);
    request->decodeAnswer(R"({"status":"ok",
        "top_ranks":[{"bonus":5,"win":9000000000,"uid":"7",
                      "player_info":{"credits":123,"level":3,"device":1,"playerId":7,"avatar":"x"}},
                     {"uid":"42","win":10}],
        "player_range":[{"uid":"41","rank":8},{"uid":"42","rank":9,"win":10,"player_info":{"name":"Me"}}],
        "jackpot":50000000000,"end_time":1700000600,"current_time":1700000000,"frozen_end_time":1700000700,
        "total_players":321,"match_status":"FROZEN","current_tour_id":88})");
    ASSERT_TRUE(request->m_success);

    ASSERT_EQ(match().m_topRanks.size(), 2u);
    const MatchInfo& first = match().m_topRanks[0];
    EXPECT_TRUE(first.valid);
    EXPECT_EQ(first.bonus, 5);
    EXPECT_EQ(first.win, 9000000000LL);
    // The first entry has no rank, which reads as 0. Its participant has no name, which reads as
    // "unknown", and the numeric playerId 7 becomes text.
    EXPECT_EQ(first.rank, 0);
    EXPECT_TRUE(first.participant.valid);
    EXPECT_EQ(first.participant.credit, 123);
    EXPECT_EQ(first.participant.playerId, "7");
    EXPECT_EQ(first.participant.name, "unknown");
    EXPECT_EQ(first.participant.avatar, "x");
    // An entry without player data is valid, with an invalid participant.
    EXPECT_TRUE(match().m_topRanks[1].valid);
    EXPECT_FALSE(match().m_topRanks[1].participant.valid);

    ASSERT_EQ(match().m_playerRange.size(), 2u);
    EXPECT_EQ(match().m_playerRange[0].rank, 8);
    EXPECT_EQ(match().m_jackpot, 50000000000LL);
    EXPECT_EQ(match().m_endTime, 1700000600);
    EXPECT_EQ(match().m_currentTime, 1700000000);
    EXPECT_EQ(match().m_frozenEndTime, 1700000700);
    EXPECT_EQ(match().m_totalPlayers, 321);
    EXPECT_EQ(match().m_matchStatus, MatchCenter::kFrozen);
    EXPECT_EQ(match().m_currentTourId, 88);
    EXPECT_EQ(match().m_receivedTime, 1700000000123);

    // Found by uid even though its participant is invalid.
    const MatchInfo top = match().findUserTop();
    EXPECT_TRUE(top.valid);
    EXPECT_EQ(top.win, 10);
    // The two searches use different lists. The top search skips uid "7" and finds "42" with a win
    // of 10; the rank search skips "41" and finds "42" at rank 9, with the name sent in that
    // entry.
    const MatchInfo rank = match().findUserRank();
    EXPECT_EQ(rank.rank, 9);
    EXPECT_EQ(rank.participant.name, "Me");
}

// All cases go through one request and one MatchCenter, so ENDED following FROZEN also shows that
// an unknown status resets the value instead of leaving the earlier one.
TEST_F(MatchDecodeTest, MatchStatusAndMissingMembers) {
    const RefPtr<GetMatchAPI> request = GetMatchAPI::create(nullptr);
    struct Case {
        const char* answer;
        int status;
    };
    for (const Case& c : {Case{R"({"status":"ok","match_status":"MATCHING"})", MatchCenter::kMatching},
                          Case{R"({"status":"ok","match_status":"FROZEN"})", MatchCenter::kFrozen},
                          Case{R"({"status":"ok","match_status":"ENDED"})", MatchCenter::kOther},
                          Case{R"({"status":"ok"})", MatchCenter::kOther}}) {
        request->decodeAnswer(c.answer);
        EXPECT_TRUE(request->m_success);
        EXPECT_EQ(match().m_matchStatus, c.status) << c.answer;
    }
    // The last answer held a status and nothing else. Missing lists therefore become empty, not
    // three or five placeholders, and the tournament id goes back to -1.
    EXPECT_TRUE(match().m_topRanks.empty());
    EXPECT_TRUE(match().m_playerRange.empty());
    EXPECT_EQ(match().m_currentTourId, -1);
    EXPECT_EQ(match().m_jackpot, 0);
}

TEST_F(MatchDecodeTest, RefusedOrBrokenAnswersChangeNothing) {
    const RefPtr<GetMatchAPI> request = GetMatchAPI::create(nullptr);
    const engine::LogCapture log;
    request->decodeAnswer("{broken");
    EXPECT_FALSE(request->m_success);
    EXPECT_TRUE(log.contains("GetMatchAPI decode failed"));
    // This text is valid JSON and names the player, but it has no status, so it is refused and the
    // three placeholders stay.
    request->decodeAnswer(R"({"top_ranks":[{"uid":"42"}]})");
    EXPECT_FALSE(request->m_success);
    EXPECT_EQ(match().m_topRanks.size(), 3u);
    EXPECT_FALSE(match().m_topRanks[0].valid);
}

}  // namespace
