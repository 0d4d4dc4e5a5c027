/*
 * Checks a store's text against its HMAC first and splits it into product and id afterwards, so
 * text with a wrong signature is not parsed as a purchase. The make functions join the signed text
 * with the same helper, so a change of format has to reach both directions.
 */
#include "game/Receipts.h"

#include <algorithm>

#include "core/Crypto.h"

namespace server {
namespace {

// The colon separates the parts of a receipt; control characters have no place in a stored id.
bool isReceiptId(std::string_view id) {
    return !id.empty() && id.size() <= 64 && std::none_of(id.begin(), id.end(), [](char c) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and
        // be refused as below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        return byte == ':' || byte < 0x20 || byte == 0x7f;
    });
}

std::string joined(std::string_view a, std::string_view b) {
    std::string text(a);
    text.push_back(':');
    text.append(b);
    return text;
}

// "<productId>:<id>" split at its first colon.
std::optional<Receipt> parsePurchase(std::string_view store, std::string_view text) {
    // A product id therefore holds no colon, and a further colon lands in the id: coins:a:b gives
    // the id a:b, which isReceiptId refuses.
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view product = text.substr(0, colon);
    const std::string_view id = text.substr(colon + 1);
    if (product.empty() || !isReceiptId(id)) {
        return std::nullopt;
    }
    return Receipt{std::string(store), std::string(product), std::string(id)};
}

}  // namespace

std::optional<Receipt> verifyGoogleReceipt(std::string_view storeKey, std::string_view data,
                                           std::string_view signature) {
    if (!equalsConstantTime(hmacSha256Hex(storeKey, data), signature)) {
        return std::nullopt;
    }
    return parsePurchase("google", data);
}

std::optional<Receipt> verifyAmazonReceipt(std::string_view storeKey, std::string_view data,
                                           std::string_view userId) {
    // Hex digits hold no colon, so the last one splits off the MAC: coins:r1:ab gives the purchase
    // coins:r1 and the MAC ab.
    const size_t lastColon = data.rfind(':');
    if (lastColon == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view purchase = data.substr(0, lastColon);
    const std::string_view mac = data.substr(lastColon + 1);
    // The user id is signed but not carried in the data, so a receipt presented with another
    // user's id fails here.
    if (!equalsConstantTime(hmacSha256Hex(storeKey, joined(purchase, userId)), mac)) {
        return std::nullopt;
    }
    return parsePurchase("amazon", purchase);
}

GoogleReceipt makeGoogleReceipt(std::string_view storeKey, std::string_view productId, std::string_view orderId) {
    std::string data = joined(productId, orderId);
    std::string signature = hmacSha256Hex(storeKey, data);
    return {std::move(data), std::move(signature)};
}

std::string makeAmazonReceipt(std::string_view storeKey, std::string_view productId, std::string_view receiptId,
                              std::string_view userId) {
    const std::string purchase = joined(productId, receiptId);
    return joined(purchase, hmacSha256Hex(storeKey, joined(purchase, userId)));
}

}  // namespace server
