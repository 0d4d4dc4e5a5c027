// A spin of each machine against the real game-play service: the results, the account and the
// tiers decode as sent, and the balance the client shows is the one the server keeps.
#include "AnswerChecks.h"
#include "Data/DataCenter.h"
#include "EndToEndTest.h"

namespace {

using SpinFlowTest = EndToEndTest;

// What the server charged and paid for one accepted spin.
int64_t balanceAfter(int64_t before, int bet, const SpinRound& round) {
    const Json::Value& result = round.answer["result"];
    const Json::Value& results = result["data"];
    const int64_t won = results.empty() ? 0 : results[results.size() - 1]["total_win"].asInt64();
    return before - bet + won + result["account"]["level_up_bonus"].asInt64();
}

void expectEveryReelShowsThreeRows(const ClassicSlotsBasicAPI& spin) {
    for (const SpinData& result : spin.m_spins) {
        ASSERT_GE(result.matrix.size(), 3u);
        for (const std::vector<int>& reel : result.matrix) {
            EXPECT_EQ(reel.size(), 3u);
        }
    }
}

TEST_F(SpinFlowTest, EveryMachinesSpinDecodesAsSentAndTheBalanceFollowsTheServer) {
    ASSERT_NO_FATAL_FAILURE(logIn());
    constexpr int kBet = 100;
    for (const SpinMachine& machine : spinMachines()) {
        SCOPED_TRACE(machine.name);
        const AccountRecord before = storedAccount();
        const SpinRound round = spin(machine, kBet);
        ASSERT_TRUE(round.outcome.success) << round.outcome.body;
        ASSERT_FALSE(round.request->m_spins.empty());
        expectSpinDecodedAsSent(round.answer, *round.request);
        expectEveryReelShowsThreeRows(*round.request);

        const AccountRecord after = storedAccount();
        EXPECT_EQ(after.credits, balanceAfter(before.credits, kBet, round));
        EXPECT_EQ(DataCenter::getInstance()->getCoin(), after.credits);
        EXPECT_EQ(DataCenter::getInstance()->m_experience, after.experience);
        EXPECT_EQ(DataCenter::getInstance()->m_level, after.level);
        EXPECT_EQ(after.totalSpins, before.totalSpins + 1);
    }
}

TEST_F(SpinFlowTest, EveryBetOfThePlayersListIsChargedAndFoundAtItsPlace) {
    ASSERT_NO_FATAL_FAILURE(logIn());
    const std::vector<int> bets = DataCenter::getInstance()->m_bets;
    ASSERT_FALSE(bets.empty());
    for (size_t index = 0; index < bets.size(); ++index) {
        SCOPED_TRACE("bet " + std::to_string(bets[index]));
        const int64_t before = storedAccount().credits;
        const SpinRound round = spin(spinMachine(113), bets[index]);
        ASSERT_TRUE(round.outcome.success) << round.outcome.body;
        EXPECT_EQ(round.answer["result"]["bet"].asInt(), bets[index]);
        EXPECT_EQ(round.request->m_betIndex, static_cast<int>(index));
        expectSpinDecodedAsSent(round.answer, *round.request);
        EXPECT_EQ(storedAccount().credits, balanceAfter(before, bets[index], round));
        EXPECT_EQ(DataCenter::getInstance()->getCoin(), storedAccount().credits);
    }
}

}  // namespace
