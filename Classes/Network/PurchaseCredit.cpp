#include "Network/PurchaseCredit.h"

#include "Data/DataCenter.h"
#include "Network/JsonReading.h"
#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"
#include "engine/events/NotificationCenter.h"

std::optional<PurchaseCredit> parsePurchaseCredit(std::string_view text) {
    const json_reading::JsonDocument answer = json_reading::parse(text);
    const json_reading::JsonValue& root = answer.root();
    if (!json_reading::isObject(root)) {
        engine::log("purchase credit is not a JSON object, nothing credited");
        return std::nullopt;
    }
    PurchaseCredit credit;
    credit.coins = json_reading::readWholeNumber(root, "newCredits");
    if (!credit.coins) {
        engine::log("purchase credit without a usable newCredits, coin balance kept");
    }
    credit.gems = json_reading::readInt64(root, "newGems");
    credit.tickets = json_reading::readInt(root, "newTickets");
    return credit;
}

void applyPurchaseCredit(const PurchaseCredit& credit) {
    DataCenter& data = *DataCenter::getInstance();
    if (credit.coins) {
        data.setCoin(*credit.coins);
    }
    data.setGem(credit.gems);
    data.m_tickets = credit.tickets;
    // The player is thanked by a dialog of the game's own look, which the game scene shows on
    // "PAYMENT"; the line the platform's message box used to log stays, for what waits on it.
    engine::log("MessageBox: %s: %s", "Purchase", kPaymentThanks);
    engine::NotificationCenter::shared().postNotification("PAYMENT");
    engine::SettingsStore& store = engine::SettingsStore::shared();
    store.setBool(DataCenter::kPayUserKey, true);
    store.flush();
}
