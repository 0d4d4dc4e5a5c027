// Auto-spin until the coins no longer cover the bet: the store opens by itself, a package is
// bought through the desktop store, the server checks the receipt and credits it, and play goes on.
#include <string>
#include <vector>

#include "GameLog.h"
#include "GameTest.h"

namespace {

constexpr long long kBet = 10;
constexpr long long kStartCredits = 30;
constexpr long long kSpinSeed = 1;

class StoreTest : public GameTest {
protected:
    std::vector<std::string> serverSettings() const override {
        // Seeded reels, so auto-spin empties the purse in a few spins every run instead of
        // playing on for hundreds after a big win.
        return {"--start_credits", std::to_string(kStartCredits), "--spin_seed", std::to_string(kSpinSeed)};
    }
};

TEST_F(StoreTest, ShortCoinsOpenTheStoreAndAPurchaseLetsPlayGoOn) {
    const std::string shot = shotFolder() + "store.png";
    const std::string script = std::string(kEnterGame) + kGuide + kSpinPlayed +
                               kAutoSpin +
                               // Auto-spin plays until the coins run out: a big win on the way
                               // (the server's to decide) means a hundred spins more.
                               "until \"StoreDialog: \" 1200\n"
                               "wait 1\n"
                               "shot " + shot + "\n"
                               "key center\n"
                               "until \"Thank you for your payment\" 10\n"
                               // Centre closes the thanks, then spins.
                               "wait 3\n"
                               "key center\n"
                               "wait 1\n"
                               "key center\n" +
                               kSpinPlayed;
    const RunResult run = play(script);
    ASSERT_EQ(run.status, 0) << run.output;

    const std::vector<SpinRecord> spins = spinRecords(run.output);
    ASSERT_GE(spins.size(), 3u) << run.output;
    // Auto-spin went on while the coins covered the bet, and stopped when they did not.
    const std::size_t last = spins.size() - 1;
    for (std::size_t i = 0; i + 1 < last; ++i) {
        EXPECT_GE(spins[i].afterSpin, kBet) << i;
    }
    EXPECT_LT(spins[last - 1].afterSpin, kBet);
    // The store opened once, by itself; the server never saw a bet the coins could not cover.
    EXPECT_EQ(countLines(run.output, "StoreDialog: "), 1) << run.output;
    EXPECT_EQ(server().log().find("insufficient_credits"), std::string::npos);

    // The package the store's first row offers, checked and credited once by the server.
    const std::vector<long long> credited = balancesAfter(run.output, "Thank you for your payment");
    ASSERT_EQ(credited.size(), 1u) << run.output;
    const std::string player = std::to_string(playerId());
    EXPECT_EQ(records().integer("SELECT COUNT(*) FROM receipts WHERE player_id = " + player), 1);
    EXPECT_GT(credited[0], spins[last - 1].afterSpin);
    EXPECT_NE(run.output.find("desktop store: checking the purchase of "), std::string::npos);

    // Played again from the credited balance; the server holds where that spin ended.
    EXPECT_EQ(spins[last].afterBet, credited[0] - kBet);
    const AccountRecord account = this->account();
    EXPECT_EQ(account.credits, spins[last].afterSpin);
    EXPECT_EQ(account.totalSpins, static_cast<int64_t>(spins.size()));
}

}  // namespace
