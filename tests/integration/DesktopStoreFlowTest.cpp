// The desktop stand-in of the platform store: buying a package signs a receipt with the
// store_key setting, has the real server check it and credits what the server answers.
#include "Data/BuildSettings.h"
#include "Data/DataCenter.h"
#include "EndToEndTest.h"
#include "Platform/PlatformAPI.h"
#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"
#include "engine/director/Director.h"

namespace {

class DesktopStoreFlowTest : public EndToEndTest {
protected:
    void SetUp() override {
        EndToEndTest::SetUp();
        // Runs after the base set-up, which has already pointed the client at this test's server
        // and given it that server's store key.
        PlatformAPI::setShell(nullptr);
        PlatformAPI::resetCache();
    }
};

TEST_F(DesktopStoreFlowTest, PurchaseIsCheckedByTheServerAndCreditedAsItHoldsIt) {
    ASSERT_NO_FATAL_FAILURE(logIn());
    DataCenter& data = *DataCenter::getInstance();
    ASSERT_FALSE(data.m_payInfos.empty());
    const PayInfo package = data.m_payInfos.back();
    // Read from the server's database, so the checks below compare the server's own figures and
    // not two client values.
    const int64_t before = storedAccount().credits;
    const engine::LogCapture log;

    PlatformAPI::buyItem(package.productId, data.m_playerId);
    // buyItem() is given no delegate, so the captured log tells when the credit has arrived. The
    // capture has to exist before the purchase starts.
    ASSERT_TRUE(engine::Director::shared().runUntil([&] { return log.contains("Thank you for your payment"); }, 5.0))
        << "no credit arrived";
    const AccountRecord after = storedAccount();
    // A package of 1000 coins with 200 bonus coins must raise a balance of 5000 to 6200.
    EXPECT_EQ(after.credits, before + package.coins + package.bonusCoins);
    EXPECT_EQ(data.getCoin(), after.credits);
    EXPECT_TRUE(engine::SettingsStore::shared().getBool(DataCenter::kPayUserKey, false));
    EXPECT_FALSE(log.contains(BuildSettings::storeKey()));
}

// The receipt names the player it was bought for; the check address names the player logged in.
TEST_F(DesktopStoreFlowTest, ReceiptBoughtForAnotherPlayerCreditsNothing) {
    ASSERT_NO_FATAL_FAILURE(logIn());
    DataCenter& data = *DataCenter::getInstance();
    const int64_t before = storedAccount().credits;
    const engine::LogCapture log;

    PlatformAPI::buyItem(data.m_payInfos.front().productId, std::to_string(std::stoll(data.m_playerId) + 1));
    ASSERT_TRUE(engine::Director::shared().runUntil([&] { return log.contains("purchase was not confirmed"); }, 5.0));
    EXPECT_TRUE(log.contains("(HTTP 403)"));
    EXPECT_EQ(storedAccount().credits, before);
    EXPECT_EQ(data.getCoin(), before);
}

TEST_F(DesktopStoreFlowTest, ReceiptSignedWithAnotherKeyCreditsNothing) {
    ASSERT_NO_FATAL_FAILURE(logIn());
    DataCenter& data = *DataCenter::getInstance();
    const int64_t before = storedAccount().credits;
    // Changes the client's key alone, after the log-in; the next set-up writes the setting again.
    BuildSettings::set("store_key", "not-the-servers-key");
    const engine::LogCapture log;

    PlatformAPI::buyItem(data.m_payInfos.front().productId, data.m_playerId);
    // Waiting for the refusal matters: balances compared before the answer would be unchanged
    // anyway.
    ASSERT_TRUE(engine::Director::shared().runUntil([&] { return log.contains("purchase was not confirmed"); }, 5.0));
    EXPECT_TRUE(log.contains("(HTTP 403)"));
    EXPECT_EQ(storedAccount().credits, before);
    EXPECT_EQ(data.getCoin(), before);
    EXPECT_FALSE(log.contains("Thank you for your payment"));
}

}  // namespace
