// Store receipts of the development store. Both stores sign with the store key (HMAC-SHA256,
// lowercase hex), over the id of the player the purchase was made for, so a receipt is worth
// nothing to anyone else:
//   Google: data = "<productId>:<orderId>:<playerId>", signature = HMAC(store_key, data)
//   Amazon: data = "<productId>:<receiptId>:<playerId>:<HMAC(store_key,
//           "<productId>:<receiptId>:<playerId>:<userId>")>"
// Order and receipt ids are 1 to 64 bytes without colons or control characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

struct Receipt {
    std::string store;  // "google" or "amazon"
    std::string productId;
    std::string receiptId;
    int64_t playerId = 0;  // whom it was bought for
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
GoogleReceipt makeGoogleReceipt(std::string_view storeKey, std::string_view productId, std::string_view orderId,
                                int64_t playerId);
std::string makeAmazonReceipt(std::string_view storeKey, std::string_view productId, std::string_view receiptId,
                              int64_t playerId, std::string_view userId);

}  // namespace server
