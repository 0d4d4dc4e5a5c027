// Store purchases: the client builds the signed check address of a development-store receipt, the
// shell's part (sending it, handing the answer back as the credit text) is played here, and the
// server credits each receipt once with the package the client's store table promises.
#include <functional>

#include "AnswerChecks.h"
#include "Data/DataCenter.h"
#include "EndToEndTest.h"
#include "Platform/PlatformAPI.h"
#include "StoreReceipts.h"
#include "engine/base/SettingsStore.h"

namespace {

using PurchaseFlowTest = EndToEndTest;

constexpr const char* kAmazonUserId = "amzn1.account.E2E";

struct Store {
    const char* name;
    // The check address of a receipt for `productId` with the store's own id `receiptId`.
    std::function<std::string(const std::string& storeKey, const std::string& productId, const std::string& receiptId)>
        checkAddress;
};

const Store kStores[] = {
    {"Google",
     [](const std::string& key, const std::string& product, const std::string& order) {
         const GoogleReceipt receipt = googleReceipt(key, product, order, DataCenter::getInstance()->m_playerId);
         return PlatformAPI::getPayUrl(receipt.data, receipt.signature);
     }},
    {"Amazon",
     [](const std::string& key, const std::string& product, const std::string& receiptId) {
         return PlatformAPI::getAmazonPayUrl(
             amazonReceipt(key, product, receiptId, DataCenter::getInstance()->m_playerId, kAmazonUserId), kAmazonUserId);
     }},
};

TEST_F(PurchaseFlowTest, EveryPackageIsCreditedOnceAsTheStoreTableSays) {
    ASSERT_NO_FATAL_FAILURE(logIn());
    DataCenter& data = *DataCenter::getInstance();
    const std::string& storeKey = server().settings().storeKey;
    int receipts = 0;
    for (const Store& store : kStores) {
        for (const PayInfo& package : data.m_payInfos) {
            SCOPED_TRACE(std::string(store.name) + " " + package.productId);
            const std::string address =
                store.checkAddress(storeKey, package.productId, "order-" + std::to_string(++receipts));
            const int64_t before = storedAccount().credits;

            const std::string credit = fetch(address);
            const std::string status = parseJson(credit)["status"].asString();
            EXPECT_EQ(status, "ok") << credit;
            if (status != "ok") {
                break;
            }
            PlatformAPI::googlePayFinish(credit);
            const AccountRecord after = storedAccount();
            EXPECT_EQ(after.credits, before + package.coins + package.bonusCoins);
            EXPECT_EQ(data.getCoin(), after.credits);
            EXPECT_EQ(data.m_gem, after.gems);
            EXPECT_EQ(data.m_tickets, after.tickets);
            EXPECT_TRUE(engine::SettingsStore::shared().getBool(DataCenter::kPayUserKey));

            const Json::Value replay = parseJson(fetch(address));
            EXPECT_EQ(replay["status"].asString(), "duplicate_receipt") << "a receipt is credited once";
            EXPECT_EQ(storedAccount().credits, after.credits);
        }
    }
    EXPECT_EQ(records().integer("SELECT COUNT(*) FROM receipts"), receipts);
}

TEST_F(PurchaseFlowTest, ReceiptSignedWithAnotherStoreKeyCreditsNothing) {
    ASSERT_NO_FATAL_FAILURE(logIn());
    const std::string product = DataCenter::getInstance()->m_payInfos.front().productId;
    for (const Store& store : kStores) {
        SCOPED_TRACE(store.name);
        const int64_t before = storedAccount().credits;
        const Json::Value answer = parseJson(fetch(store.checkAddress("forged-key", product, "order-1")));
        EXPECT_EQ(answer["status"].asString(), "invalid_receipt");
        EXPECT_EQ(storedAccount().credits, before);
    }
    EXPECT_EQ(records().integer("SELECT COUNT(*) FROM receipts"), 0);
}

}  // namespace
