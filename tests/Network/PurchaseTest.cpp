// The signed purchase-check addresses and the crediting of a confirmed purchase.
#include <gtest/gtest.h>

#include "Data/BuildSettings.h"
#include "Data/DataCenter.h"
#include "Network/RequestSigning.h"
#include "NetworkTestSupport.h"
#include "Platform/PlatformAPI.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/SettingsStore.h"
#include "engine/events/NotificationCenter.h"

namespace {

// Adds the account address and player id that the signed addresses contain, and counts PAYMENT
// notifications in m_payments.
class PurchaseTest : public NetworkTest {
protected:
    void SetUp() override {
        // Runs first, since it replaces the player state and would wipe the id set below.
        NetworkTest::SetUp();
        BuildSettings::set("account_url", "http://accounts.test/");
        DataCenter::getInstance()->m_playerId = "42";
        engine::NotificationCenter::shared().addObserver(&m_observer, "PAYMENT",
                                                         [this](engine::Ref*) { ++m_payments; });
    }
    void TearDown() override {
        // The registered callback holds this fixture's pointer, so it has to be gone before the
        // fixture is destroyed.
        engine::NotificationCenter::shared().removeAllObservers(&m_observer);
        NetworkTest::TearDown();
    }

    // Serves as the identity under which the callback is registered and later removed.
    struct Observer : engine::Ref {};
    Observer m_observer;
    int m_payments = 0;
};

// The signed text puts a comma before every name, including the first, and carries no separator of
// the query such as "&".
TEST_F(PurchaseTest, GooglePurchaseAddressIsSignedOverPlayerDataAndSignature) {
    EXPECT_EQ(PlatformAPI::getPayUrl("receipt", "sig"),
              "http://accounts.test/pay/verifyGoogleTVPay?playerId=42&data=receipt&signature=sig&key=" +
                  expectedKey(",playerId=42,data=receipt,signature=sig"));
}

// The query and the signed text differ in order: data precedes userId in the address but follows
// it in the signature. The sandbox member comes after the key and is not signed.
TEST_F(PurchaseTest, AmazonPurchaseAddressSignsUserIdBeforeDataAndEndsWithSandbox) {
    EXPECT_EQ(PlatformAPI::getAmazonPayUrl("receipt", "user7"),
              "http://accounts.test/pay/verifyAmazonPay?playerId=42&data=receipt&userId=user7&key=" +
                  expectedKey(",playerId=42,userId=user7,data=receipt") + "&sandbox=true");
}

// Encoding applies to the address alone. The signature "AB+/cd==" travels as "AB%2B%2Fcd%3D%3D",
// while the key is computed over the original characters.
TEST_F(PurchaseTest, ReceiptsAreEncodedInTheQueryAndSignedRaw) {
    const std::string receipt = R"({"orderId":"GPA.1","token":"a+b/c=="})";
    const std::string signature = "AB+/cd==";
    EXPECT_EQ(PlatformAPI::getPayUrl(receipt, signature),
              "http://accounts.test/pay/verifyGoogleTVPay?playerId=42&data=" + request_signing::percentEncode(receipt) +
                  "&signature=AB%2B%2Fcd%3D%3D&key=" +
                  expectedKey(",playerId=42,data=" + receipt + ",signature=" + signature));
    // The address above is built with percentEncode itself, so this literal is what pins down the
    // encoding.
    EXPECT_EQ(request_signing::percentEncode(receipt),
              "%7B%22orderId%22%3A%22GPA.1%22%2C%22token%22%3A%22a%2Bb%2Fc%3D%3D%22%7D");
}

TEST_F(PurchaseTest, GuestLogInAddressSignsTheRawDeviceIdentifier) {
    const std::string uid = "id with spaces&more";
    // The first list gives the query in its order; the second names the signed members in theirs,
    // here with appVer ahead of device.
    EXPECT_EQ(request_signing::signedAccountAddress("player/create", {{"uid", uid}, {"device", "1"}, {"appVer", "376"}},
                                                    {"uid", "appVer", "device"}),
              "http://accounts.test/player/create?uid=id%20with%20spaces%26more&device=1&appVer=376&key=" +
                  expectedKey(",uid=" + uid + ",appVer=376,device=1"));
}

// The sent figures are new totals, not additions: 5 coins become 120000, not 120005.
TEST_F(PurchaseTest, CreditReplacesTheBalancesThanksAndPostsPayment) {
    DataCenter& data = *DataCenter::getInstance();
    data.setCoin(5);
    data.setGem(6);
    data.m_tickets = 7;
    const engine::LogCapture log;
    PlatformAPI::googlePayFinish(R"({"newCredits":120000,"newGems":9000000000,"newTickets":3})");
    EXPECT_EQ(data.m_coin, 120000);
    EXPECT_EQ(data.m_gem, 9000000000LL);
    EXPECT_EQ(data.m_tickets, 3);
    EXPECT_EQ(m_payments, 1);
    EXPECT_TRUE(log.contains("MessageBox: Purchase: Thank you for your payment"));
    EXPECT_TRUE(engine::SettingsStore::shared().getBool(DataCenter::kPayUserKey));
    // A second store reading the same file shows that the paying-user flag reached the disk and
    // not just memory.
    engine::SettingsStore reread;
    reread.open(engine::SettingsStore::shared().path());
    EXPECT_TRUE(reread.getBool(DataCenter::kPayUserKey));
    // Not saved here: the next saving event writes the balances.
    EXPECT_FALSE(reread.contains(DataCenter::kUserDataKey));
}

TEST_F(PurchaseTest, CreditWithoutAUsableCoinBalanceKeepsTheShownOne) {
    for (const char* text : {R"({"newGems":2})", R"({"newCredits":null,"newGems":2})",
                             R"({"newCredits":"120000","newGems":2})", R"({"newCredits":[1],"newGems":2})"}) {
        SCOPED_TRACE(text);
        DataCenter::getInstance()->setCoin(5);
        const engine::LogCapture log;
        PlatformAPI::googlePayFinish(text);
        EXPECT_EQ(DataCenter::getInstance()->m_coin, 5);
        EXPECT_EQ(DataCenter::getInstance()->m_gem, 2);
        EXPECT_TRUE(log.contains("purchase credit without a usable newCredits, coin balance kept"));
    }
}

// "[120000]" and "120000" are valid JSON but not objects, so they are turned down like the empty,
// plain and cut-off texts: no thanks, no notification, no paying-user flag.
TEST_F(PurchaseTest, CreditTextThatIsNoObjectChangesNothingAndShowsNothing) {
    DataCenter& data = *DataCenter::getInstance();
    data.setCoin(5);
    for (const char* text : {"", "thanks!", "[120000]", "120000", "{\"newCredits\":"}) {
        const engine::LogCapture log;
        PlatformAPI::googlePayFinish(text);
        EXPECT_FALSE(log.contains("Thank you for your payment")) << text;
    }
    EXPECT_EQ(data.m_coin, 5);
    EXPECT_EQ(m_payments, 0);
    EXPECT_FALSE(engine::SettingsStore::shared().getBool(DataCenter::kPayUserKey));
}

}  // namespace
