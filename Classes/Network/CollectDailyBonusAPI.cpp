#include "Network/CollectDailyBonusAPI.h"

#include "Data/DataCenter.h"
#include "Network/JsonReading.h"
#include "Network/PlayerAddress.h"
#include "engine/base/Log.h"

CollectDailyBonusAPI* CollectDailyBonusAPI::create(GGHTTPRequestDelegate* delegate) {
    const std::string url = signedPlayerAddress("player/collectday");
    return engine::createAutoreleased<CollectDailyBonusAPI>(delegate, url.c_str(), kMethodGet, kRequestTimeout);
}

void CollectDailyBonusAPI::decode(std::string body) {
    const json_reading::JsonDocument answer = acceptedAnswer(body);
    const json_reading::JsonValue& root = answer.root();
    if (json_reading::isNull(root)) {
        m_success = false;
        return;
    }
    // The balance after the bonus, not the amount added. Without a usable one the balance stays
    // as it was rather than dropping to nothing; the next account refresh brings it.
    const std::optional<int64_t> credits = json_reading::readWholeNumber(root, "newCredits");
    if (!credits) {
        engine::log("CollectDailyBonusAPI: no usable newCredits, balance kept");
        return;
    }
    DataCenter::getInstance()->setCoin(*credits);
}
