/*
 * Translates the game's platform requests into named calls on one installed shell, and turns the
 * shell's callbacks into notifications, signed addresses or credited balances. Outgoing requests
 * pass through callVoid() or callText(), which add the matching signature and reach the shell
 * through shell(). The shell and the cached device id and avatar folder are static, so they are
 * shared by the whole process and outlive scenes.
 */
#include "Platform/PlatformAPI.h"

#include <utility>

#include "Data/DataCenter.h"
#include "Network/PurchaseCredit.h"
#include "Network/RequestSigning.h"
#include "Platform/DesktopShell.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"
#include "engine/base/Value.h"
#include "engine/events/NotificationCenter.h"

namespace {

// These must match the Java declarations exactly, because JNI looks a method up by name and
// signature together. Parameters stand in the parentheses and the return type after them, with V
// for void.
constexpr const char* kVoid = "()V";
constexpr const char* kTextArgument = "(Ljava/lang/String;)V";
constexpr const char* kTextResult = "()Ljava/lang/String;";

}  // namespace

std::unique_ptr<PlatformShell> PlatformAPI::s_shell;
std::string PlatformAPI::s_uuid;
std::string PlatformAPI::m_avatarpath;

// The previous shell is destroyed here, but texts it answered stay cached until resetCache() is
// called.
void PlatformAPI::setShell(std::unique_ptr<PlatformShell> shell) { s_shell = std::move(shell); }

// The desktop shell is made on first use, so a shell installed earlier, as JNI_OnLoad does, keeps
// it from being created.
PlatformShell& PlatformAPI::shell() {
    if (!s_shell) {
        s_shell = std::make_unique<DesktopShell>();
    }
    return *s_shell;
}

void PlatformAPI::resetCache() {
    s_uuid.clear();
    m_avatarpath.clear();
}

void PlatformAPI::callVoid(const char* method) { shell().callStatic(method, kVoid, nullptr); }

void PlatformAPI::callVoid(const char* method, const std::string& argument) {
    shell().callStatic(method, kTextArgument, &argument);
}

// A missing method and an empty answer both become an empty text, which the caches below take as
// "not known yet".
std::string PlatformAPI::callText(const char* method) {
    return shell().callStatic(method, kTextResult, nullptr).value_or(std::string());
}

std::string PlatformAPI::getUUID() {
    if (s_uuid.empty()) {
        s_uuid = callText("getUUID");
    }
    return s_uuid;
}

std::string PlatformAPI::getAvatarDir() {
    if (m_avatarpath.empty()) {
        std::string folder = callText("getAvatarPath");
        if (folder == "NONE") {
            folder = engine::FileUtils::shared().writablePath();
        }
        // "/data/avatars" becomes "/data/avatars/", so callers can append a file name directly. An
        // empty folder is left empty: a slash would turn it into the file system root, and would
        // also be cached instead of asked for again.
        if (!folder.empty() && folder.back() != '/') {
            folder.push_back('/');
        }
        m_avatarpath = std::move(folder);
    }
    return m_avatarpath;
}

void PlatformAPI::initAppLovin() { callVoid("initAppLovin"); }

void PlatformAPI::showAppLovin() {
    // The missing setting reads as false, so a player counts as not paying until the key is
    // stored.
    if (engine::SettingsStore::shared().getBool(DataCenter::kPayUserKey, false)) {
        engine::log("is Pay user");
        return;
    }
    callVoid("showAppLovin");
}

void PlatformAPI::initTapjoy() { callVoid("initTapjoy"); }

void PlatformAPI::initFyber() { callVoid("initSponsor"); }

void PlatformAPI::loginFacebook() { callVoid("loginFacebook"); }

void PlatformAPI::buyItem(const std::string& productId, const std::string& playerId) {
    // Both ids travel in one text because the void call takes a single argument: "coins1" and "42"
    // give "coins1||42". The receiver splits at the bars, so the separator must stay the same on
    // both sides.
    callVoid("buyItem", productId + "||" + playerId);
}

void PlatformAPI::showUpdate() {
    const std::string& address = DataCenter::getInstance()->m_updateUrl;
    if (address.empty()) {
        callVoid("updateMe");
    } else {
        callVoid("updateUrl", address);
    }
}

void PlatformAPI::adApplovin() { engine::log("adApplovin"); }

void PlatformAPI::initAppflood() { engine::log("initAppflood"); }

void PlatformAPI::idleTimerDisabled(bool) {}

std::string PlatformAPI::getUserId() { return DataCenter::getInstance()->m_playerId; }

void PlatformAPI::facebookLoginSuccess(const std::string& accessToken) {
    engine::log("facebookLoginSuccess");
    // The token travels as the notification's object; the game scene's observer reacts to the
    // event without reading it.
    engine::NotificationCenter::shared().postNotification("FACEBOOK_LOGIN_SUCCESS", engine::String::create(accessToken));
}

void PlatformAPI::facebookLoginFailed() {
    engine::log("facebookLoginFailed");
    engine::NotificationCenter::shared().postNotification("FACEBOOK_LOGIN_FAILED");
}

std::string PlatformAPI::getPayUrl(const std::string& data, const std::string& signature) {
    return request_signing::signedAccountAddress(
        "pay/verifyGoogleTVPay",
        {{"playerId", DataCenter::getInstance()->m_playerId}, {"data", data}, {"signature", signature}},
        {"playerId", "data", "signature"});
}

std::string PlatformAPI::getAmazonPayUrl(const std::string& data, const std::string& userId) {
    // The list of names puts userId before data while the pairs put data first. The two orders are
    // independent, so do not align one with the other.
    return request_signing::signedAccountAddress(
        "pay/verifyAmazonPay",
        {{"playerId", DataCenter::getInstance()->m_playerId}, {"data", data}, {"userId", userId}},
        {"playerId", "userId", "data"}, "&sandbox=true");
}

void PlatformAPI::googlePayFinish(const std::string& result) {
    const std::optional<PurchaseCredit> credit = parsePurchaseCredit(result);
    // A text that cannot be parsed leaves the balances untouched.
    if (credit) {
        applyPurchaseCredit(*credit);
    }
}

void PlatformAPI::uplodAvatar(int, const std::string&) {}
