#include <gtest/gtest.h>

#include "TestServer.h"
#include "game/Receipts.h"

namespace server::test {
namespace {

class PurchaseTest : public ::testing::Test {
protected:
    std::string googleTarget(int64_t playerId, const std::string& data, const std::string& signature) const {
        const std::string id = std::to_string(playerId);
        return m_server.signedTarget("/pay/verifyGoogleTVPay", {{"playerId", id}, {"data", data}, {"signature", signature}},
                                     {{"playerId", id}, {"data", data}, {"signature", signature}});
    }
    std::string amazonTarget(int64_t playerId, const std::string& data, const std::string& userId) const {
        const std::string id = std::to_string(playerId);
        // The pairs are passed twice, and here the two lists differ in order. Request keys depend
        // on item order, so do not tidy one list to match the other. The sandbox parameter is
        // appended after signing and takes no part in the key.
        return m_server.signedTarget("/pay/verifyAmazonPay", {{"playerId", id}, {"data", data}, {"userId", userId}},
                                     {{"playerId", id}, {"userId", userId}, {"data", data}}) +
               "&sandbox=true";
    }
    const std::string& storeKey() const { return m_server.settings().storeKey; }

    // Must be declared before m_player, whose initialiser logs in through it; members are
    // initialised in declaration order.
    TestServer m_server;
    Player m_player = m_server.loginGuest("tv-store");
};

TEST_F(PurchaseTest, GoogleReceiptCreditsItsPackageOnce) {
    const int64_t start = m_server.credits(m_player);
    const GoogleReceipt receipt = makeGoogleReceipt(storeKey(), "com.vellumarc.lanterna.coins.000003", "GPA.1234-5678", m_player.id);
    const Reply paid = m_server.get(googleTarget(m_player.id, receipt.data, receipt.signature));
    ASSERT_EQ(paid.status(), "ok");
    EXPECT_EQ(paid.body["newCredits"].asInt64(), start + 10000 + 5000);
    EXPECT_EQ(paid.body["newGems"].asInt64(), m_server.settings().startGems);
    EXPECT_EQ(paid.body["newTickets"].asInt64(), 0);

    const Reply again = m_server.get(googleTarget(m_player.id, receipt.data, receipt.signature));
    EXPECT_EQ(again.status(), "duplicate_receipt");
    EXPECT_EQ(m_server.credits(m_player), start + 15000);
    EXPECT_EQ(m_server.countRows("receipts"), 1);
}

TEST_F(PurchaseTest, AmazonReceiptCreditsItsPackageOnce) {
    const int64_t start = m_server.credits(m_player);
    const std::string data = makeAmazonReceipt(storeKey(), "com.vellumarc.lanterna.coins.000006", "receipt-42", m_player.id, "amzn1.user");
    ASSERT_EQ(m_server.get(amazonTarget(m_player.id, data, "amzn1.user")).status(), "ok");
    EXPECT_EQ(m_server.credits(m_player), start + 40000 + 200000);
    EXPECT_EQ(m_server.get(amazonTarget(m_player.id, data, "amzn1.user")).status(), "duplicate_receipt");
    EXPECT_EQ(m_server.credits(m_player), start + 240000);
}

TEST_F(PurchaseTest, ReceiptsWithSpecialCharactersAreCreditedAndStoredAsSigned) {
    const int64_t start = m_server.credits(m_player);
    const std::string orderId = "GPA.1&data=x+y/z %25 \xc3\xbc";
    const GoogleReceipt google = makeGoogleReceipt(storeKey(), "com.vellumarc.lanterna.coins.000001", orderId, m_player.id);
    ASSERT_EQ(m_server.get(googleTarget(m_player.id, google.data, google.signature)).status(), "ok");
    EXPECT_EQ(m_server.get(googleTarget(m_player.id, google.data, google.signature)).status(), "duplicate_receipt");

    const std::string userId = "amzn1.user/a+b=c&d e%\xe6\x97\xa5";
    const std::string receiptId = "q1Yq+VbJ/Syk1N=&key=1 %";
    const std::string amazon = makeAmazonReceipt(storeKey(), "com.vellumarc.lanterna.coins.000001", receiptId, m_player.id, userId);
    ASSERT_EQ(m_server.get(amazonTarget(m_player.id, amazon, userId)).status(), "ok");

    EXPECT_EQ(m_server.storedTexts("SELECT receipt_id FROM receipts ORDER BY store"),
              (std::vector<std::string>{receiptId, orderId}));
    EXPECT_EQ(m_server.credits(m_player), start + 2 * 2000);
}

// Whoever holds a receipt bought for another player is refused; its buyer is credited with it.
TEST_F(PurchaseTest, AReceiptIsCreditedOnlyToThePlayerItWasBoughtFor) {
    const Player other = m_server.loginGuest("tv-other");
    const int64_t start = m_server.credits(m_player);
    const int64_t otherStart = m_server.credits(other);
    const GoogleReceipt google = makeGoogleReceipt(storeKey(), "com.vellumarc.lanterna.coins.000001", "order-1", m_player.id);
    const std::string amazon = makeAmazonReceipt(storeKey(), "com.vellumarc.lanterna.coins.000001", "r-1", m_player.id, "u");
    const std::string targets[][2] = {
        {googleTarget(other.id, google.data, google.signature), googleTarget(m_player.id, google.data, google.signature)},
        {amazonTarget(other.id, amazon, "u"), amazonTarget(m_player.id, amazon, "u")},
    };
    for (const auto& [stranger, buyer] : targets) {
        const Reply refused = m_server.get(stranger);
        EXPECT_EQ(refused.status(), "invalid_receipt") << stranger;
        EXPECT_EQ(refused.httpStatus, 403);
        EXPECT_EQ(m_server.get(buyer).status(), "ok") << buyer;
    }
    EXPECT_EQ(m_server.credits(other), otherStart);
    EXPECT_EQ(m_server.credits(m_player), start + 2 * 2000);
    EXPECT_EQ(m_server.storedTexts("SELECT player_id FROM receipts"),
              (std::vector<std::string>{std::to_string(m_player.id), std::to_string(m_player.id)}));
}

TEST_F(PurchaseTest, AMalformedEscapeIsABadParameterAndCreditsNothing) {
    const int64_t start = m_server.credits(m_player);
    const GoogleReceipt receipt = makeGoogleReceipt(storeKey(), "com.vellumarc.lanterna.coins.000001", "order%zz", m_player.id);
    const std::string signedPart = googleTarget(m_player.id, receipt.data, receipt.signature);
    // The data as sent carries the bare "%zz"; the key is the one over those very characters.
    const std::string target = "/pay/verifyGoogleTVPay?playerId=" + std::to_string(m_player.id) + "&data=" +
                               receipt.data + signedPart.substr(signedPart.find("&signature="));
    const Reply reply = m_server.get(target);
    EXPECT_EQ(reply.status(), "invalid_parameter");
    EXPECT_EQ(reply.httpStatus, 400);
    EXPECT_EQ(m_server.credits(m_player), start);
    EXPECT_EQ(m_server.countRows("receipts"), 0);
}

TEST_F(PurchaseTest, ForgedOrMalformedReceiptsCreditNothing) {
    const int64_t start = m_server.credits(m_player);
    const GoogleReceipt good = makeGoogleReceipt(storeKey(), "com.vellumarc.lanterna.coins.000001", "order-1", m_player.id);
    const GoogleReceipt otherKey = makeGoogleReceipt("not-the-store-key", "com.vellumarc.lanterna.coins.000001", "order-2", m_player.id);
    const GoogleReceipt unknown = makeGoogleReceipt(storeKey(), "com.example.free.coins", "order-3", m_player.id);
    const std::string amazon = makeAmazonReceipt(storeKey(), "com.vellumarc.lanterna.coins.000001", "r-1", m_player.id, "user-a");
    const GoogleReceipt nobodys = makeGoogleReceipt(storeKey(), "com.vellumarc.lanterna.coins.000001", "order-4", 9999);
    const struct {
        std::string target;
        const char* status;
    } cases[] = {
        {googleTarget(m_player.id, otherKey.data, otherKey.signature), "invalid_receipt"},
        {googleTarget(m_player.id, good.data, otherKey.signature), "invalid_receipt"},
        {googleTarget(m_player.id, unknown.data, unknown.signature), "unknown_product"},
        {googleTarget(9999, nobodys.data, nobodys.signature), "unknown_player"},
        {amazonTarget(m_player.id, amazon, "user-b"), "invalid_receipt"},
        {"/pay/verifyGoogleTVPay?playerId=" + std::to_string(m_player.id) + "&data=" + good.data + "&signature=" +
             good.signature + "&key=00000000000000000000000000000000",
         "invalid_key"},
        {"/pay/verifyAmazonPay?playerId=" + std::to_string(m_player.id) + "&data=" + amazon + "&key=x", "invalid_parameter"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m_server.get(c.target).status(), c.status) << c.target;
    }
    EXPECT_EQ(m_server.credits(m_player), start);
    EXPECT_EQ(m_server.countRows("receipts"), 0);
}

}  // namespace
}  // namespace server::test
