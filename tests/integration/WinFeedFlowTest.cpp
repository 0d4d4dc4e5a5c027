// The winner ticker: GetNotificationAPI decodes the server's last big win, first of an empty
// feed, then of the player's own win.
#include "Data/DataCenter.h"
#include "EndToEndTest.h"
#include "Network/GetNotificationAPI.h"

namespace {

using WinFeedFlowTest = EndToEndTest;

// Wins of ten times the bet reach the ticker; Sicbo pays one in about 30 spins.
constexpr int kFeedMultiple = 10;
// At about one hit in 30, this many spins should bring some 50 hits, so running out points to a
// broken payout rather than bad luck.
constexpr int kSpinsToFindABigWin = 1500;
constexpr int kBet = 10;

TEST_F(WinFeedFlowTest, TickerShowsTheLatestBigWinWithItsPlayer) {
    ASSERT_NO_FATAL_FAILURE(logIn());
    const engine::RefPtr<GetNotificationAPI> empty(GetNotificationAPI::create(delegate()));
    ASSERT_TRUE(send(empty.get()).success);
    // An empty feed still decodes as valid; a last win id of 0 is what marks it as empty.
    EXPECT_TRUE(empty->getNotification().valid);
    EXPECT_EQ(empty->getNotification().lastWinId, 0);
    EXPECT_EQ(empty->getCDTime(), server().settings().feedInterval);

    // Zero means none found yet. The loop ends at the first win of 100 or more (10 times the bet
    // of 10), so no later spin can put a newer win on the ticker.
    int64_t bigWin = 0;
    for (int attempt = 0; attempt < kSpinsToFindABigWin && bigWin == 0; ++attempt) {
        const SpinRound round = spin(spinMachine(116), kBet);
        ASSERT_TRUE(round.outcome.success) << round.outcome.body;
        const int total = round.request->m_spins.back().totalWin;
        if (total >= kFeedMultiple * kBet) {
            bigWin = total;
        }
    }
    ASSERT_GT(bigWin, 0) << "no big win in " << kSpinsToFindABigWin << " spins";

    // A second request object keeps the first, empty answer out of this check.
    const engine::RefPtr<GetNotificationAPI> latest(GetNotificationAPI::create(delegate()));
    ASSERT_TRUE(send(latest.get()).success);
    const NotificationInfo info = latest->getNotification();
    const DataCenter& data = *DataCenter::getInstance();
    EXPECT_EQ(info.lastWinId, records().integer("SELECT MAX(id) FROM wins"));
    EXPECT_TRUE(info.lastWin.valid);
    EXPECT_EQ(info.lastWin.win, bigWin);
    EXPECT_EQ(info.lastWin.bet, kBet);
    EXPECT_EQ(info.lastWin.uid, data.m_playerId);
    EXPECT_TRUE(info.player.valid);
    EXPECT_EQ(info.player.playerId, data.m_playerId);
    EXPECT_EQ(info.player.name, data.m_name);
    EXPECT_EQ(info.player.level, data.m_level);
    // The balance is compared with the stored account, the other player fields with what the
    // client holds.
    EXPECT_EQ(info.player.credit, storedAccount().credits);
    EXPECT_EQ(latest->getCDTime(), server().settings().feedInterval);
}

}  // namespace
