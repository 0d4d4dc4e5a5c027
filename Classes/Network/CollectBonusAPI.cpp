#include "Network/CollectBonusAPI.h"

#include "Data/CustomUtil.h"
#include "Data/DataCenter.h"
#include "Network/BonusClock.h"
#include "Network/JsonReading.h"
#include "Network/PlayerAddress.h"
#include "engine/base/Log.h"

using namespace json_reading;

CollectBonusAPI* CollectBonusAPI::create(GGHTTPRequestDelegate* delegate) {
    const std::string url = signedPlayerAddress("player/collectbonus");
    return engine::createAutoreleased<CollectBonusAPI>(delegate, url.c_str(), kMethodGet, kRequestTimeout);
}

void CollectBonusAPI::decode(std::string body) {
    const json_reading::JsonDocument answer = acceptedAnswer(body);
    const json_reading::JsonValue& root = answer.root();
    if (json_reading::isNull(root)) {
        m_success = false;
        return;
    }
    DataCenter& data = *DataCenter::getInstance();
    DataCenter::timeOffset = bonus_clock::serverOffset(readInt64(root, "server_time"), CustomUtil::getCurrentTime());
    // The balance after the bonus, not the amount added. Without a usable one the balance stays
    // as it was rather than dropping to nothing; the next account refresh brings it.
    const std::optional<int64_t> credits = readWholeNumber(root, "newCredits");
    if (!credits) {
        engine::log("CollectBonusAPI: no usable newCredits, balance kept");
        return;
    }
    data.setCoin(*credits);
    engine::log("collect coin=%lld", data.getCoin());
}
