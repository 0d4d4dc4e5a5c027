#include "Network/GetUserInfoAPI.h"

#include "Data/BuildSettings.h"
#include "Data/DataCenter.h"
#include "Network/JsonReading.h"
#include "Network/LoginAnswer.h"
#include "Network/RequestSigning.h"
#include "engine/base/Log.h"

using namespace json_reading;

GetUserInfoAPI* GetUserInfoAPI::create(GGHTTPRequestDelegate* delegate) {
    const DataCenter& data = *DataCenter::getInstance();
    // The base URL ends with "/", so the path starts with a doubled slash.
    const std::string url = BuildSettings::accountUrl() + "/user/getUserInfo/playerId/" +
                            request_signing::percentEncode(data.m_playerId) + "/token/" +
                            request_signing::percentEncode(data.m_token);
    return engine::createAutoreleased<GetUserInfoAPI>(delegate, url.c_str(), kMethodGet, kRequestTimeout);
}

void GetUserInfoAPI::decode(std::string body) {
    const JsonDocument answer = parse(body);
    const JsonValue& root = answer.root();
    if (!json_reading::isObject(root)) {
        engine::log("GetUserInfoAPI decode failed");
    }
    if (readText(root, "status", "failed") != "ok") {
        m_success = false;
        return;
    }
    const std::optional<int64_t> credits = readWholeNumber(root, "credits");
    if (!credits || !isPlayerId(member(root, "playerId"))) {
        engine::log("GetUserInfoAPI answer refused: no usable credits or playerId");
        m_success = false;
        return;
    }
    DataCenter& data = *DataCenter::getInstance();
    data.setCoin(*credits);
    data.m_playerId = readText(root, "playerId");
    data.m_name = readText(root, "name");
}
