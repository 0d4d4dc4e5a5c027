#include "Platform/PlatformAPI.h"

#include "Data/BuildSettings.h"
#include "Data/DataCenter.h"
#include "Network/PurchaseCredit.h"
#include "Network/RequestSigning.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/events/NotificationCenter.h"

std::string PlatformAPI::s_uuid;

std::string PlatformAPI::getUUID() {
    if (s_uuid.empty()) {
        s_uuid = BuildSettings::deviceId();
    }
    return s_uuid;
}

void PlatformAPI::callShell(const char* method) { engine::log("jni:%s", method); }

void PlatformAPI::adApplovin() { engine::log("adApplovin"); }

void PlatformAPI::initAppLovin() { callShell("initAppLovin"); }

void PlatformAPI::initTapjoy() { callShell("initTapjoy"); }

void PlatformAPI::initFyber() { callShell("initSponsor"); }

void PlatformAPI::initAppflood() { engine::log("initAppflood"); }

std::string PlatformAPI::getPayUrl(const std::string& data, const std::string& signature) {
    return request_signing::signedAccountAddress(
        "pay/verifyGoogleTVPay",
        {{"playerId", DataCenter::getInstance()->m_playerId}, {"data", data}, {"signature", signature}},
        {"playerId", "data", "signature"});
}

std::string PlatformAPI::getAmazonPayUrl(const std::string& data, const std::string& userId) {
    return request_signing::signedAccountAddress(
        "pay/verifyAmazonPay",
        {{"playerId", DataCenter::getInstance()->m_playerId}, {"data", data}, {"userId", userId}},
        {"playerId", "userId", "data"}, "&sandbox=true");
}

void PlatformAPI::googlePayFinish(const std::string& result) {
    const std::optional<PurchaseCredit> credit = parsePurchaseCredit(result);
    if (credit) {
        applyPurchaseCredit(*credit);
    }
}

void PlatformAPI::loginFacebook() {
    callShell("loginFacebook");
    // The desktop stand-in answers at once: a configured token is a successful log-in.
    const std::string token = BuildSettings::facebookToken();
    if (token.empty()) {
        facebookLoginFailed();
    } else {
        facebookLoginSuccess(token);
    }
}

void PlatformAPI::facebookLoginSuccess(const std::string& accessToken) {
    engine::log("facebookLoginSuccess");
    engine::NotificationCenter::shared().postNotification("FACEBOOK_LOGIN_SUCCESS", engine::String::create(accessToken));
}

void PlatformAPI::facebookLoginFailed() {
    engine::log("facebookLoginFailed");
    engine::NotificationCenter::shared().postNotification("FACEBOOK_LOGIN_FAILED");
}
