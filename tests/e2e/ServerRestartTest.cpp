// The server goes away in the middle of play and comes back: the failed spin shows the
// connection-error dialog, its button leads back to the loading scene, which logs in again (or,
// while the server is still away, offers a retry), and the balance is the server's, with nothing
// of the played spins lost.
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "GameLog.h"
#include "GameTest.h"

namespace {

constexpr long long kBet = 10;

class ServerRestartTest : public GameTest {
protected:
    // Stops the server once the run's first spin has played out.
    void stopServerAfterTheFirstSpin(const GameRun& run) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (spinRecords(run.output()).size() < 1 && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(spinRecords(run.output()).size(), 1u) << run.output();
        server().stop();
    }

    // Two entries through the loading scene, one spin before the failure and one after, and
    // the server's balance throughout.
    void expectNothingLost(const std::string& output) {
        EXPECT_EQ(countLines(output, "m_getMatchAPI Success"), 2) << output;
        const std::vector<SpinRecord> spins = spinRecords(output);
        ASSERT_EQ(spins.size(), 2u) << output;
        // The failed spin took its bet only on the screen; the log-in brought back the server's
        // balance, from which the next spin started.
        const std::vector<long long> shown = balancesAfter(output, "syncAccount");
        EXPECT_NE(std::find(shown.begin(), shown.end(), spins[0].afterSpin - kBet), shown.end());
        EXPECT_EQ(spins[1].afterBet, spins[0].afterSpin - kBet);
        EXPECT_EQ(savedDocument()["coin"].asInt64(), spins[0].afterSpin);

        const AccountRecord account = this->account();
        EXPECT_EQ(account.totalSpins, 2);
        EXPECT_EQ(account.credits, spins[1].afterSpin);
        EXPECT_EQ(serverSpins(server().log()).size(), 2u);
        EXPECT_EQ(records().integer("SELECT COUNT(*) FROM accounts WHERE is_bot = 0"), 1);
    }
};

TEST_F(ServerRestartTest, FailedSpinLeadsBackToTheLoadingSceneAndNothingIsLost) {
    const std::string shot = shotFolder() + "error.png";
    const std::string script = std::string(kEnterGame) + kGuide + kSpinPlayed +
                               // The test stops the server here; the tournament poll notices.
                               "until \"m_getMatchAPI failed\" 30\n"
                               "key center\n"
                               "until \"error code = 0\" 10\n"
                               "wait 1\n"
                               "shot " + shot + "\n"
                               // The test starts the server again; the poll under the dialog notices.
                               "until \"m_getMatchAPI isSuccess\" 30\n"
                               "key center\n" +
                               kEnterGame + "key center\n" + kSpinPlayed;
    const std::unique_ptr<GameRun> run = launch(script);
    stopServerAfterTheFirstSpin(*run);
    ASSERT_TRUE(run->waitForLine("error code = 0", 30)) << run->output();
    ASSERT_TRUE(server().start()) << server().log();
    const int status = run->finish();
    ASSERT_EQ(status, 0) << run->output();
    expectNothingLost(run->output());
}

TEST_F(ServerRestartTest, ServerStillAwayAtTheLoadingSceneOffersARetry) {
    // Paced: the pauses give the test wall-clock time to stop and start the server.
    const std::string script = std::string(kEnterGame) + kGuide + kSpinPlayed +
                               "wait 2\n"
                               "key center\n"
                               "until \"error code = 0\" 10\n"
                               "key center\n"
                               "until \"m_guestLoginAPI Failed\" 10\n"
                               "until \"error code = 7\" 10\n"
                               "wait 3\n"
                               "key center\n" +
                               kEnterGame + "key center\n" + kSpinPlayed;
    const std::unique_ptr<GameRun> run = launch(script, false);
    stopServerAfterTheFirstSpin(*run);
    ASSERT_TRUE(run->waitForLine("error code = 7", 30)) << run->output();
    ASSERT_TRUE(server().start()) << server().log();
    const int status = run->finish();
    ASSERT_EQ(status, 0) << run->output();
    expectNothingLost(run->output());
}

}  // namespace
