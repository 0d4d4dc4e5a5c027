// What the server refuses reaches the client as a finished request without success, and neither
// the server's account nor the player state changes.
#include <functional>

#include "Data/BuildSettings.h"
#include "Data/DataCenter.h"
#include "EndToEndTest.h"
#include "Network/CollectBonusAPI.h"
#include "Network/GetUserInfoAPI.h"
#include "Network/LoginAPI.h"

namespace {

using RefusalFlowTest = EndToEndTest;

constexpr const char* kForeignToken = "00000000000000000000000000000000";

// Sends `request`, expects a refusal, and holds both sides to what they were before.
void expectRefusedAndNothingChanged(const std::function<RequestOutcome()>& send,
                                    const std::function<AccountRecord()>& stored) {
    const AccountRecord before = stored();
    DataCenter& data = *DataCenter::getInstance();
    const long long coin = data.getCoin();
    const int level = data.m_level;
    const RequestOutcome outcome = send();
    EXPECT_TRUE(outcome.finished);
    EXPECT_FALSE(outcome.success) << outcome.body;
    const AccountRecord after = stored();
    EXPECT_EQ(after.credits, before.credits);
    EXPECT_EQ(after.experience, before.experience);
    EXPECT_EQ(after.totalSpins, before.totalSpins);
    EXPECT_EQ(data.getCoin(), coin);
    EXPECT_EQ(data.m_level, level);
}

TEST_F(RefusalFlowTest, SpinsWithABadTokenPlayerOrBetAreRefused) {
    struct Case {
        const char* what;
        std::function<void(DataCenter&)> spoil;
        int bet;
    };
    const Case cases[] = {
        {"another token", [](DataCenter& d) { d.m_token = kForeignToken; }, 100},
        {"no token", [](DataCenter& d) { d.m_token.clear(); }, 100},
        {"a player that does not exist", [](DataCenter& d) { d.m_playerId = "999999"; }, 100},
        {"a bet outside the list", [](DataCenter&) {}, 20},
        {"a zero bet", [](DataCenter&) {}, 0},
    };
    ASSERT_NO_FATAL_FAILURE(logIn());
    DataCenter& data = *DataCenter::getInstance();
    const DataCenter loggedIn = data;
    const int64_t id = playerId();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil(data);
        expectRefusedAndNothingChanged(
            [&] { return spin(spinMachine(113), c.bet).outcome; }, [&] { return records().account(id); });
        data = loggedIn;
    }
}

TEST_F(RefusalFlowTest, UserInfoWithAnotherTokenIsRefused) {
    ASSERT_NO_FATAL_FAILURE(logIn());
    DataCenter::getInstance()->m_token = kForeignToken;
    DataCenter::getInstance()->setCoin(123);
    expectRefusedAndNothingChanged(
        [&] { return send(GetUserInfoAPI::create(delegate())); }, [&] { return storedAccount(); });
    EXPECT_EQ(DataCenter::getInstance()->getCoin(), 123);
}

TEST_F(RefusalFlowTest, RequestsSignedWithAnotherSecretAreRefused) {
    ASSERT_NO_FATAL_FAILURE(logIn());
    const int64_t id = playerId();
    advanceClocks(server().settings().bonusInterval);
    BuildSettings::set("sign_secret", "AnotherSecretOfThirtyTwoLetters0");
    expectRefusedAndNothingChanged(
        [&] { return send(CollectBonusAPI::create(delegate())); }, [&] { return records().account(id); });

    const DataCenter before = *DataCenter::getInstance();
    const RequestOutcome login = send(LoginAPI::create(delegate()));
    EXPECT_TRUE(login.finished);
    EXPECT_FALSE(login.success) << login.body;
    EXPECT_EQ(DataCenter::getInstance()->m_token, before.m_token);
    EXPECT_EQ(records().integer("SELECT COUNT(*) FROM accounts"), 1);
}

class ShortOfCreditsTest : public RefusalFlowTest {
protected:
    server::Settings serverSettings() const override {
        server::Settings settings = RefusalFlowTest::serverSettings();
        settings.startCredits = 40;
        return settings;
    }
};

TEST_F(ShortOfCreditsTest, SpinAboveTheBalanceIsRefusedAndOneWithinItIsPlayed) {
    ASSERT_NO_FATAL_FAILURE(logIn());
    ASSERT_EQ(DataCenter::getInstance()->getCoin(), 40);
    expectRefusedAndNothingChanged(
        [&] { return spin(spinMachine(113), 50).outcome; }, [&] { return storedAccount(); });

    const SpinRound played = spin(spinMachine(113), 10);
    ASSERT_TRUE(played.outcome.success) << played.outcome.body;
    EXPECT_EQ(DataCenter::getInstance()->getCoin(), storedAccount().credits);
    EXPECT_EQ(storedAccount().totalSpins, 1);
}

}  // namespace
