// The platform shell where there is no Java VM: the device id from the build settings, the
// Facebook log-in from the facebook_token setting, a store that signs its receipts with the
// store_key setting and has the account service check them, interstitials as a short overlay,
// and the update page as a log line.
#pragma once

#include <optional>
#include <string>

#include "Network/GGHTTPRequest.h"
#include "Network/GGHTTPRequestDelegate.h"
#include "Platform/PlatformShell.h"
#include "engine/base/Ref.h"

class DesktopShell : public PlatformShell, public GGHTTPRequestDelegate {
public:
    // How long the stand-in interstitial stays on screen.
    static constexpr float kInterstitialSeconds = 1.5f;

    ~DesktopShell() override;

    std::optional<std::string> callStatic(const char* method, const char* signature,
                                          const std::string* argument) override;

    void requestFinished(GGHTTPRequest* request) override;
    void requestFailed(GGHTTPRequest* request) override;

private:
    void loginFacebook();
    // `item` is "<product id>||<player id>".
    void buyItem(const std::string& item);
    void showInterstitial();

    // The purchase check in flight; a new purchase waits for it.
    engine::RefPtr<GGHTTPRequest> m_purchaseCheck;
};
