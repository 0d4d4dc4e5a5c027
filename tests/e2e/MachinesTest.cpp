// A spin on every machine of the server's list, each answered by the server and played out,
// with the balance the game shows held to what the server holds.
#include <numeric>
#include <set>
#include <string>

#include "GameLog.h"
#include "GameTest.h"

namespace {

constexpr int kMachines = 18;
constexpr long long kLowestBet = 10;

class MachinesTest : public GameTest {};

TEST_F(MachinesTest, EveryMachineSpinsAndKeepsTheServersBalance) {
    // The guide's spin plays the first machine; every right key then brings the next one.
    std::string script = std::string(kEnterGame) + kGuide + kSpinPlayed;
    for (int machine = 1; machine < kMachines; ++machine) {
        script += std::string("key right\nwait 1.5\nkey center\n") + kSpinPlayed;
    }
    const RunResult run = play(script);
    ASSERT_EQ(run.status, 0) << run.output;

    const std::vector<SpinRecord> spins = spinRecords(run.output);
    ASSERT_EQ(spins.size(), static_cast<std::size_t>(kMachines)) << run.output;
    // The server answered one spin on each machine.
    const std::vector<std::string> machines = serverSpins(server().log());
    EXPECT_EQ(machines.size(), static_cast<std::size_t>(kMachines));
    EXPECT_EQ(std::set<std::string>(machines.begin(), machines.end()).size(), static_cast<std::size_t>(kMachines));

    // Each spin starts from the balance the previous answer left, less the bet, and ends on the
    // balance its own answer carried.
    for (std::size_t i = 0; i < spins.size(); ++i) {
        SCOPED_TRACE(machines.size() == spins.size() ? machines[i] : std::to_string(i));
        if (i > 0) {
            EXPECT_EQ(spins[i].afterBet, spins[i - 1].afterSpin - kLowestBet);
        }
        EXPECT_EQ(spins[i].afterSpin, spins[i].afterBet + spins[i].win);
    }
    const AccountRecord account = this->account();
    EXPECT_EQ(spins.front().afterBet, 50000 - kLowestBet);
    EXPECT_EQ(account.credits, spins.back().afterSpin);
    EXPECT_EQ(account.totalSpins, kMachines);
    const long long won = std::accumulate(spins.begin(), spins.end(), 0LL,
                                          [](long long sum, const SpinRecord& spin) { return sum + spin.win; });
    const std::string entry = " FROM tour_entries WHERE player_id = " + std::to_string(playerId());
    EXPECT_EQ(records().integer("SELECT win" + entry), won);
    EXPECT_EQ(records().integer("SELECT bets" + entry), kMachines * kLowestBet);
}

}  // namespace
