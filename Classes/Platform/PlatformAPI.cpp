#include "Platform/PlatformAPI.h"

#include "Data/BuildSettings.h"
#include "Data/DataCenter.h"
#include "Network/PurchaseCredit.h"
#include "Network/RequestSigning.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/events/NotificationCenter.h"

std::string PlatformAPI::s_uuid;
std::string PlatformAPI::s_avatarPath;
PlatformAPI::ShellListener PlatformAPI::s_shellListener;

std::string PlatformAPI::getUUID() {
    if (s_uuid.empty()) {
        s_uuid = BuildSettings::deviceId();
    }
    return s_uuid;
}

std::string PlatformAPI::getAvatarDir() {
    if (s_avatarPath.empty()) {
        callShell("getAvatarPath");
        s_avatarPath = engine::FileUtils::shared().writablePath();
    }
    return s_avatarPath;
}

void PlatformAPI::callShell(const char* method, const std::string& argument) {
    engine::log("jni:%s", method);
    if (s_shellListener) {
        s_shellListener(method, argument);
    }
}

void PlatformAPI::setShellListener(ShellListener listener) { s_shellListener = std::move(listener); }

void PlatformAPI::buyItem(const std::string& productId, const std::string& playerId) {
    callShell("buyItem", productId + "||" + playerId);
}

void PlatformAPI::showUpdate() {
    const std::string& address = DataCenter::getInstance()->m_updateUrl;
    if (address.empty()) {
        callShell("updateMe");
    } else {
        callShell("updateUrl", address);
    }
}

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
