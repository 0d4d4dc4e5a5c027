// Both sides on their own development defaults (only the port is this test's): the client's
// signing secret, store key and account address are the ones the server expects.
#include "AnswerChecks.h"
#include "Data/BuildSettings.h"
#include "Data/DataCenter.h"
#include "EndToEndTest.h"
#include "Network/CollectDailyBonusAPI.h"
#include "Platform/PlatformAPI.h"
#include "StoreReceipts.h"

namespace {

class DefaultSettingsFlowTest : public EndToEndTest {
protected:
    server::Settings serverSettings() const override {
        server::Settings settings;
        settings.threads = 4;
        settings.bots = 0;
        return settings;
    }

    void SetUp() override {
        EndToEndTest::SetUp();
        // No settings file can exist below /dev/null: the defaults alone.
        BuildSettings::load("/dev/null/lanterna.json");
        m_defaultAccountUrl = BuildSettings::accountUrl();
        BuildSettings::set("account_url", server().accountUrl());
        BuildSettings::set("device_id", kDeviceId);
    }

    std::string m_defaultAccountUrl;
};

TEST_F(DefaultSettingsFlowTest, ClientDefaultsAreTheServersDefaults) {
    const server::Settings serverDefaults;
    EXPECT_EQ(m_defaultAccountUrl, "http://" + serverDefaults.bind + ":" + std::to_string(serverDefaults.port) + "/");

    ASSERT_NO_FATAL_FAILURE(logIn());
    EXPECT_TRUE(send(CollectDailyBonusAPI::create(delegate())).success) << "the signing secrets differ";

    const std::string product = DataCenter::getInstance()->m_payInfos.front().productId;
    const GoogleReceipt receipt = googleReceipt(BuildSettings::storeKey(), product, "default-order", DataCenter::getInstance()->m_playerId);
    const Json::Value credit = parseJson(fetch(PlatformAPI::getPayUrl(receipt.data, receipt.signature)));
    EXPECT_EQ(credit["status"].asString(), "ok") << "the store keys differ";
}

}  // namespace
