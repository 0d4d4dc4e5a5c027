#include "Network/CollectDailyBonusAPI.h"

#include "Data/DataCenter.h"
#include "Network/JsonReading.h"
#include "Network/PlayerAddress.h"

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
    // The balance after the bonus, not the amount added.
    DataCenter::getInstance()->setCoin(json_reading::readInt64(root, "newCredits"));
}
