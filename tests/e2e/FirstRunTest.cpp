// A fresh install: the log-in, the first-run guide that lets only its own key act, and the
// first spin that ends it, as the server and the files on the device record them.
#include <string>

#include "GameLog.h"
#include "GameTest.h"
#include "PngPixels.h"

namespace {

class FirstRunTest : public GameTest {};

TEST_F(FirstRunTest, GuideTeachesTheFiveKeysAndTheFirstSpinEndsIt) {
    const std::string shots = shotFolder();
    const std::string script = std::string(kEnterGame) +
                               // Not the guide's key yet: none of these may act.
                               "key center\nkey right\nkey up\nkey down\nwait 2\n"
                               "shot " + shots + "guide.png\n" +
                               kGuide +
                               kSpinPlayed +
                               "shot " + shots + "played.png\n";
    const RunResult run = play(script);
    ASSERT_EQ(run.status, 0) << run.output;

    // One spin only, the guide's own, at the lowest bet.
    const AccountRecord account = this->account();
    EXPECT_EQ(account.totalSpins, 1);
    const std::vector<SpinRecord> spins = spinRecords(run.output);
    ASSERT_EQ(spins.size(), 1u) << run.output;
    EXPECT_EQ(serverSpins(server().log()).size(), 1u);
    EXPECT_EQ(records().integer("SELECT bets FROM tour_entries WHERE player_id = " + std::to_string(playerId())), 10);
    EXPECT_EQ(account.credits, spins.back().afterSpin);
    EXPECT_EQ(spins.back().afterSpin, spins.back().afterBet + spins.back().win);

    // Each step is flushed as it is done ("guide_finished" follows with the next flush).
    for (const char* flag : {"prev_guide", "next_guide", "bet_add_guide", "bet_reduce_guide", "spin_guide"}) {
        EXPECT_TRUE(savedFlag(flag)) << flag;
    }
    const Json::Value save = savedDocument();
    EXPECT_EQ(save["playerId"].asString(), std::to_string(playerId()));

    // The guide darkens all but the control it teaches; play shows the whole screen.
    const PngPixels guide(shots + "guide.png");
    const PngPixels played(shots + "played.png");
    ASSERT_TRUE(guide.valid() && played.valid());
    EXPECT_LT(guide.meanLuminance(), played.meanLuminance() * 0.75);
}

}  // namespace
