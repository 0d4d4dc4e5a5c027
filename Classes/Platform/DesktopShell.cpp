#include "Platform/DesktopShell.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdio>
#include <cstring>

#include "Data/BuildSettings.h"
#include "Data/CustomUtil.h"
#include "Network/GGHTTPRequest.h"
#include "Network/JsonReading.h"
#include "Platform/PlatformAPI.h"
#include "engine/actions/Composite.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/graphics/ColorLayer.h"
#include "engine/graphics/Label.h"
#include "engine/scene/Scene.h"

namespace {

// Above every dialog of the game.
constexpr int kInterstitialZOrder = 100000;

// The digest is 32 bytes, so the result is 64 lowercase hexadecimal digits; the buffer has
// OpenSSL's maximum digest size.
std::string hmacSha256Hex(const std::string& key, const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
         text.size(), digest, &length);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // Two digits and the terminating null.
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

// From the game's seeded numbers: a replayed session buys with the order id it recorded.
std::string newOrderId() {
    char id[32];
    const uint32_t high = CustomUtil::randNum();
    std::snprintf(id, sizeof id, "desktop-%08x%08x", high, CustomUtil::randNum());
    return id;
}

}  // namespace

DesktopShell::~DesktopShell() {
    // The request has this object as its delegate, so a check still running is cancelled before
    // the object goes away.
    if (m_purchaseCheck) {
        m_purchaseCheck->cancel();
    }
}

// Only getUUID and getAvatarPath return a text. Any other method gives an empty result, and an
// unknown name, or buyItem and updateUrl without an argument, does nothing beyond the log line.
std::optional<std::string> DesktopShell::callStatic(const char* method, const char*, const std::string* argument) {
    engine::log("jni:%s", method);
    const std::string name = method;
    if (name == "getUUID") {
        return BuildSettings::deviceId();
    }
    if (name == "getAvatarPath") {
        return std::string("NONE");
    }
    if (name == "loginFacebook") {
        loginFacebook();
    } else if (name == "buyItem" && argument) {
        buyItem(*argument);
    } else if (name == "showAppLovin") {
        showInterstitial();
    } else if (name == "updateUrl" && argument) {
        engine::log("desktop shell: the update page is %s", argument->c_str());
    } else if (name == "updateMe") {
        engine::log("desktop shell: the update page is the game's store page");
    }
    return std::nullopt;
}

// Either outcome is reported before callStatic returns, so the game's log-in handling runs inside
// its own call to the shell.
void DesktopShell::loginFacebook() {
    // A configured token is a successful log-in, answered at once.
    const std::string token = BuildSettings::facebookToken();
    if (token.empty()) {
        PlatformAPI::facebookLoginFailed();
    } else {
        PlatformAPI::facebookLoginSuccess(token);
    }
}

void DesktopShell::buyItem(const std::string& item) {
    const std::size_t separator = item.find("||");
    if (separator == std::string::npos || separator == 0 || separator + 2 == item.size()) {
        engine::log("desktop store: no product in \"%s\"", item.c_str());
        return;
    }
    if (m_purchaseCheck) {
        engine::log("desktop store: a purchase is being checked, try again when it is done");
        return;
    }
    // The receipt a store would hand over: the product, an order id and the player it is bought
    // for, signed with the store key, so that only that player can be credited with it.
    const std::string data = item.substr(0, separator) + ":" + newOrderId() + ":" + item.substr(separator + 2);
    const std::string signature = hmacSha256Hex(BuildSettings::storeKey(), data);
    const std::string address = PlatformAPI::getPayUrl(data, signature);
    GGHTTPRequest* const request = GGHTTPRequest::createWithUrl(this, address.c_str(), GGHTTPRequest::kMethodGet);
    if (!request || !request->start()) {
        engine::log("desktop store: the purchase check could not start");
        return;
    }
    m_purchaseCheck = request;
    engine::log("desktop store: checking the purchase of %s", item.substr(0, separator).c_str());
}

void DesktopShell::requestFinished(GGHTTPRequest* request) {
    const std::string body = request->getResponseString();
    const int status = request->getResponseCode();
    // Body and status are copied out first, and the request is not used after this. Clearing the
    // mark before googlePayFinish lets a purchase begun from there go ahead.
    m_purchaseCheck = nullptr;
    const json_reading::JsonDocument answer = json_reading::parse(body);
    // Both conditions are needed: an HTTP 200 whose "status" is not "ok" credits nothing.
    if (status != 200 || json_reading::readText(answer.root(), "status") != "ok") {
        engine::log("desktop store: the purchase was not confirmed (HTTP %d)", status);
        return;
    }
    PlatformAPI::googlePayFinish(body);
}

void DesktopShell::requestFailed(GGHTTPRequest* request) {
    // The message is read from the request before m_purchaseCheck lets go of it.
    engine::log("desktop store: the purchase check failed: %s", request->getErrorMessage().c_str());
    m_purchaseCheck = nullptr;
}

void DesktopShell::showInterstitial() {
    engine::Director& director = engine::Director::shared();
    engine::Scene* const scene = director.getRunningScene();
    // Without a running scene there is nothing to attach the overlay to, so the interstitial is
    // skipped.
    if (!scene) {
        return;
    }
    const engine::Size size = director.getWinSize();
    // An alpha of 235 out of 255 leaves the game faintly visible, about 92 percent covered.
    auto* const overlay = engine::ColorLayer::create({10, 10, 30, 235}, size.width, size.height);
    auto* const text = engine::Label::create("Advertisement", "fonts/Bebas_Neue.ttf", 64);
    text->setPosition({size.width / 2, size.height / 2});
    overlay->addChild(text);
    scene->addChild(overlay, kInterstitialZOrder);
    // The label is a child of the overlay, so removing the overlay after the delay takes both away
    // and no timer has to be kept here.
    overlay->runAction(engine::Sequence::create(engine::DelayTime::create(kInterstitialSeconds),
                                                engine::RemoveSelf::create()));
    engine::log("desktop shell: interstitial shown");
}
