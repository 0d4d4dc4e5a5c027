#include "StoreReceipts.h"

#include "Digests.h"

GoogleReceipt googleReceipt(const std::string& storeKey, const std::string& productId, const std::string& orderId,
                            const std::string& playerId) {
    const std::string data = productId + ":" + orderId + ":" + playerId;
    return {data, hmacSha256Hex(storeKey, data)};
}

std::string amazonReceipt(const std::string& storeKey, const std::string& productId, const std::string& receiptId,
                          const std::string& playerId, const std::string& userId) {
    const std::string signedPart = productId + ":" + receiptId + ":" + playerId;
    return signedPart + ":" + hmacSha256Hex(storeKey, signedPart + ":" + userId);
}
