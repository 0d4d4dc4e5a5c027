/*
 * Builds the signed GET request for a Facebook log-in and applies its answer as
 * LoginKind::Facebook, which also brings in the free offers and the unfiltered machine list; the
 * player state is saved only on success.
 */
#include "Network/LoginFacebookAPI.h"

#include "Data/BuildConstants.h"
#include "Data/DataCenter.h"
#include "Network/LoginAnswer.h"
#include "Network/RequestSigning.h"
#include "Platform/PlatformAPI.h"

LoginFacebookAPI* LoginFacebookAPI::create(GGHTTPRequestDelegate* delegate, const std::string& accessToken) {
    // The key is computed over appVer and device alone; "at" and "uid" travel in the query but are
    // not part of the signature text.
    const std::string url = request_signing::signedAccountAddress(
        "player/login_facebook_mobile",
        {{"at", accessToken},
         {"uid", PlatformAPI::getUUID()},
         {"device", std::to_string(DEVICE_TYPE)},
         {"appVer", std::to_string(APP_VERSION)}},
        {"appVer", "device"});
    return engine::createAutoreleased<LoginFacebookAPI>(delegate, url.c_str(), kMethodGet, kRequestTimeout);
}

void LoginFacebookAPI::decode(std::string body) {
    m_success = applyLoginAnswer(body, LoginKind::Facebook);
    if (m_success) {
        DataCenter::getInstance()->saveData();
    }
}
