// The balances a confirmed purchase leaves, as the platform shell reports them in a JSON text.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

struct PurchaseCredit {
    // Empty when the text carries no usable balance: the shown one is then kept.
    std::optional<int64_t> coins;
    int64_t gems = 0;
    int tickets = 0;
};

// Empty when the text is not a JSON object; missing members read as 0.
std::optional<PurchaseCredit> parsePurchaseCredit(std::string_view text);

// What the player is told once a purchase is credited.
inline constexpr const char* kPaymentThanks = "Thank you for your payment";

// Replaces the balances (they are those after the purchase), logs the thanks, posts "PAYMENT"
// (on which the game scene thanks the player) and marks the device's player as a paying one,
// which stops interstitials.
void applyPurchaseCredit(const PurchaseCredit& credit);
