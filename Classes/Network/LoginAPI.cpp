#include "Network/LoginAPI.h"

#include "Data/BuildConstants.h"
#include "Data/DataCenter.h"
#include "Network/LoginAnswer.h"
#include "Network/RequestSigning.h"
#include "Platform/PlatformAPI.h"
#include "engine/base/Log.h"

LoginAPI* LoginAPI::create(GGHTTPRequestDelegate* delegate) {
    const std::string url = request_signing::signedAccountAddress(
        "player/create",
        {{"uid", PlatformAPI::getUUID()},
         {"device", std::to_string(DEVICE_TYPE)},
         {"appVer", std::to_string(APP_VERSION)}},
        {"uid", "appVer", "device"});
    engine::log("loginAPI = %s", request_signing::loggableAddress(url).c_str());
    return engine::createAutoreleased<LoginAPI>(delegate, url.c_str(), kMethodGet, kRequestTimeout);
}

void LoginAPI::decode(std::string body) {
    m_success = applyLoginAnswer(body, LoginKind::Guest);
    if (m_success) {
        DataCenter::getInstance()->saveData();
    }
}
