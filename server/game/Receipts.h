// Store receipts of the development store. Both stores sign with the store key (HMAC-SHA256,
// lowercase hex):
//   Google: data = "<productId>:<orderId>", signature = HMAC(store_key, data)
//   Amazon: data = "<productId>:<receiptId>:<HMAC(store_key, "<productId>:<receiptId>:<userId>")>"
// Order and receipt ids are 1 to 64 bytes without colons or control characters.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

struct Receipt {
    std::string store;  // "google" or "amazon"
    std::string productId;
    std::string receiptId;
};

std::optional<Receipt> verifyGoogleReceipt(std::string_view storeKey, std::string_view data,
                                           std::string_view signature);
std::optional<Receipt> verifyAmazonReceipt(std::string_view storeKey, std::string_view data,
                                           std::string_view userId);

// What the stand-in store hands the client.
struct GoogleReceipt {
    std::string data;
    std::string signature;
};
GoogleReceipt makeGoogleReceipt(std::string_view storeKey, std::string_view productId, std::string_view orderId);
std::string makeAmazonReceipt(std::string_view storeKey, std::string_view productId, std::string_view receiptId,
                              std::string_view userId);

}  // namespace server
