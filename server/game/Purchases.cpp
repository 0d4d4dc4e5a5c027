#include "game/Purchases.h"

#include "game/Accounts.h"
#include "game/Catalog.h"

namespace server {

Answer creditPurchase(const GameContext& context, int64_t playerId, const Receipt& receipt) {
    // A receipt bought for another player is not this player's to redeem.
    if (receipt.playerId != playerId) {
        return refused(403, "invalid_receipt");
    }
    const CoinPackage* package = findPackage(receipt.productId);
    if (!package) {
        ++context.metrics->purchasesRefused;
        return refused(400, "unknown_product");
    }
    Answer answer;
    context.storage.write([&](Connection& connection) {
        const auto account = lockAccount(connection, playerId) ? loadAccount(connection, playerId) : std::nullopt;
        if (!account) {
            answer = refused(404, "unknown_player");
            return;
        }
        {
            auto seen = connection.prepare("SELECT 1 FROM receipts WHERE store = ? AND receipt_id = ?");
            seen->bindAll(receipt.store, receipt.receiptId);
            if (seen->step()) {
                answer = refused(409, "duplicate_receipt");
                return;
            }
        }
        auto record = connection.prepare(
            "INSERT INTO receipts(store, receipt_id, player_id, product_id, at) VALUES(?, ?, ?, ?, ?)");
        record->bindAll(receipt.store, receipt.receiptId, playerId, receipt.productId, context.nowMilliseconds());
        record->run();
        const int64_t credits = account->credits + package->coins + package->bonusCoins;
        setCredits(connection, playerId, credits);

        Json::Value body(Json::objectValue);
        body["newCredits"] = Json::Int64(credits);
        body["newGems"] = Json::Int64(account->gems);
        body["newTickets"] = Json::Int64(account->tickets);
        body["productId"] = receipt.productId;
        answer = accepted(std::move(body));
    });
    ++(answer.httpStatus == 200 ? context.metrics->purchasesCredited : context.metrics->purchasesRefused);
    return answer;
}

}  // namespace server
