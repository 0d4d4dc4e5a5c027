// The game ended and started again on the same device: the guide's progress, the switches and
// the player's account come back from what the first run left on disk.
#include <string>
#include <vector>

#include "GameLog.h"
#include "GameTest.h"

namespace {

constexpr long long kBet = 10;

class GameRestartTest : public GameTest {};

TEST_F(GameRestartTest, FinishedGuideAndSwitchesSurviveARestart) {
    // The first run: the guide, then the menu's sound item turns music and sound off.
    const RunResult first = play(std::string(kEnterGame) + kGuide + kSpinPlayed +
                                 "key 85\nwait 1\nkey down\nkey down\nkey down\nkey down\nkey center\nwait 1\n");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_FALSE(savedDocument()["music"].asBool());

    // The second: the centre key spins at once, as the guide is done.
    const RunResult second = play(std::string(kEnterGame) + "key center\n" + kSpinPlayed);
    ASSERT_EQ(second.status, 0) << second.output;

    const std::vector<SpinRecord> before = spinRecords(first.output);
    const std::vector<SpinRecord> after = spinRecords(second.output);
    ASSERT_EQ(before.size(), 1u) << first.output;
    ASSERT_EQ(after.size(), 1u) << second.output;
    EXPECT_EQ(after[0].afterBet, before[0].afterSpin - kBet);

    // One guest account, found again by the device, holding both spins.
    EXPECT_EQ(records().integer("SELECT COUNT(*) FROM accounts WHERE is_bot = 0"), 1);
    const AccountRecord account = this->account();
    EXPECT_EQ(account.totalSpins, 2);
    EXPECT_EQ(account.credits, after[0].afterSpin);
    const Json::Value save = savedDocument();
    EXPECT_EQ(save["playerId"].asString(), std::to_string(playerId()));
    EXPECT_FALSE(save["music"].asBool());
    EXPECT_FALSE(save["sound"].asBool());
    EXPECT_TRUE(savedFlag("guide_finished"));
}

TEST_F(GameRestartTest, GuideLeftHalfWayGoesOnFromItsStep) {
    const RunResult first = play(std::string(kEnterGame) + "key left\nwait 1.5\nkey right\nwait 1.5\n");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_TRUE(savedFlag("next_guide"));
    EXPECT_FALSE(savedFlag("bet_add_guide"));

    // Centre is not the step the guide stopped at; up, down and centre finish it.
    const RunResult second =
        play(std::string(kEnterGame) + "key center\nwait 2\nkey up\nkey down\nkey center\n" + kSpinPlayed);
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(spinRecords(second.output).size(), 1u) << second.output;
    EXPECT_EQ(account().totalSpins, 1);
    for (const char* step : {"prev_guide", "next_guide", "bet_add_guide", "bet_reduce_guide", "spin_guide"}) {
        EXPECT_TRUE(savedFlag(step)) << step;
    }
}

}  // namespace
