#include "Network/GetNextBonusTimeAPI.h"

#include "Data/CustomUtil.h"
#include "Data/DataCenter.h"
#include "Network/BonusClock.h"
#include "Network/JsonReading.h"
#include "Network/PlayerAddress.h"
#include "Network/RequestSigning.h"
#include "engine/base/Log.h"

using namespace json_reading;

GetNextBonusTimeAPI* GetNextBonusTimeAPI::create(GGHTTPRequestDelegate* delegate) {
    const std::string url = signedPlayerAddress("player/gettimeuntilbonus");
    engine::log("%s", request_signing::loggableAddress(url).c_str());
    return engine::createAutoreleased<GetNextBonusTimeAPI>(delegate, url.c_str(), kMethodGet, kRequestTimeout);
}

void GetNextBonusTimeAPI::decode(std::string body) {
    const json_reading::JsonDocument answer = acceptedAnswer(body);
    const json_reading::JsonValue& root = answer.root();
    // A null root means there is no usable answer; DataCenter is left untouched.
    if (json_reading::isNull(root)) {
        m_success = false;
        return;
    }
    DataCenter& data = *DataCenter::getInstance();
    // Read once, so that the offset and the bonus time are worked out from the same instant.
    const int64_t now = CustomUtil::getCurrentTime();
    DataCenter::timeOffset = bonus_clock::serverOffset(readInt64(root, "server_time"), now);
    // On the device clock, so the count-down does not depend on the server's clock.
    data.m_nextBonusTime = bonus_clock::deviceTimeAfter(readInt64(root, "seconds"), now);
    data.m_creditsToAward = readInt(root, "credits_to_award");
    data.m_msgCount = readInt(root, "msg_count");
}
