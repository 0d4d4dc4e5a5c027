// Receipts of the development store as the server documents them (HMAC-SHA256 under the store
// key, lowercase hex), made here independently of the server's own code.
#pragma once

#include <string>

struct GoogleReceipt {
    std::string data;  // "<productId>:<orderId>:<playerId>"
    std::string signature;
};

GoogleReceipt googleReceipt(const std::string& storeKey, const std::string& productId, const std::string& orderId,
                            const std::string& playerId);
// "<productId>:<receiptId>:<playerId>:<HMAC of "<productId>:<receiptId>:<playerId>:<userId>">"
std::string amazonReceipt(const std::string& storeKey, const std::string& productId, const std::string& receiptId,
                          const std::string& playerId, const std::string& userId);
