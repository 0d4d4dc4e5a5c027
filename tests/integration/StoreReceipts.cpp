#include "StoreReceipts.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdio>

namespace {

std::string hmacHex(const std::string& key, const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
         text.size(), digest, &length);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

}  // namespace

GoogleReceipt googleReceipt(const std::string& storeKey, const std::string& productId, const std::string& orderId) {
    const std::string data = productId + ":" + orderId;
    return {data, hmacHex(storeKey, data)};
}

std::string amazonReceipt(const std::string& storeKey, const std::string& productId, const std::string& receiptId,
                          const std::string& userId) {
    const std::string signedPart = productId + ":" + receiptId;
    return signedPart + ":" + hmacHex(storeKey, signedPart + ":" + userId);
}
