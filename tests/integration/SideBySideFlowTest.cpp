// The game scene keeps several requests in flight at once (a spin, the top bar's bonus clock,
// the tournament poll, the winner ticker): each answer reaches its own request and decoder.
#include "AnswerChecks.h"
#include "Data/DataCenter.h"
#include "EndToEndTest.h"
#include "Network/GetMatchAPI.h"
#include "Network/GetNextBonusTimeAPI.h"
#include "Network/GetNotificationAPI.h"
#include "Network/MatchCenter.h"

namespace {

using SideBySideFlowTest = EndToEndTest;

TEST_F(SideBySideFlowTest, RequestsInFlightTogetherEachDecodeTheirOwnAnswer) {
    ASSERT_NO_FATAL_FAILURE(logIn());
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const engine::RefPtr<ClassicSlotsBasicAPI> spin(spinMachine(119).create(delegate(), 500));
        const engine::RefPtr<GetNotificationAPI> ticker(GetNotificationAPI::create(delegate()));
        const std::vector<RequestOutcome> outcomes = sendTogether(
            {spin.get(), GetNextBonusTimeAPI::create(delegate()), GetMatchAPI::create(delegate()), ticker.get()});
        for (const RequestOutcome& outcome : outcomes) {
            EXPECT_TRUE(outcome.success) << outcome.body;
        }
        expectSpinDecodedAsSent(parseJson(outcomes[0].body), *spin);
        EXPECT_EQ(DataCenter::getInstance()->getCoin(), storedAccount().credits);
        EXPECT_EQ(DataCenter::getInstance()->m_creditsToAward, server().settings().bonusCredits);
        EXPECT_EQ(MatchCenter::getInstance()->m_currentTourId, parseJson(outcomes[2].body)["current_tour_id"].asInt64());
        EXPECT_EQ(ticker->getCDTime(), server().settings().feedInterval);
    }
}

}  // namespace
