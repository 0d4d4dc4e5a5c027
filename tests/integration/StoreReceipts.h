// Receipts of the development store as the server documents them (HMAC-SHA256 under the store
// key, lowercase hex), made here independently of the server's own code.
#pragma once

#include <string>

struct GoogleReceipt {
    std::string data;  // "<productId>:<orderId>"
    std::string signature;
};

GoogleReceipt googleReceipt(const std::string& storeKey, const std::string& productId, const std::string& orderId);
// "<productId>:<receiptId>:<HMAC of "<productId>:<receiptId>:<userId>">"
std::string amazonReceipt(const std::string& storeKey, const std::string& productId, const std::string& receiptId,
                          const std::string& userId);
