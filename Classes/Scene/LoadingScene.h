// The first scene: background, logo and a spinner while the player logs in (as a guest, and
// with Facebook when the player chose it before), the build is checked against the versions
// the server demands and the tournament standings are fetched once; then the game scene.
// Every failure on the way ends in a dialog.
#pragma once

#include <string>

#include "Dialog/ConnectionErrorDialog.h"
#include "Network/GGHTTPRequest.h"
#include "Network/GGHTTPRequestDelegate.h"
#include "engine/base/Ref.h"
#include "engine/graphics/TexturePreloader.h"
#include "engine/scene/Layer.h"

namespace engine {
class CallFunc;
class Scene;
class Sprite;
}  // namespace engine

class LoadingScene : public engine::Layer, public GGHTTPRequestDelegate {
public:
    static engine::Scene* scene();
    static LoadingScene* create();
    bool init() override;
    ~LoadingScene() override;

    void enterGame();

    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void keypadPress(int keyCode) override;

    void requestFinished(GGHTTPRequest* request) override;
    void requestFailed(GGHTTPRequest* request) override;

    void guestLogin() { sendGuestReq(); }
    void sendGuestReq();
    void sendFacebookTokenReq();
    void sendFacebookReq(const std::string& token);
    void sendGetMatchReq();
    void onFacebookLoginSuccess(const std::string& token);
    void onFacebookLoginFailed();

    bool isSpinnerShown() const;

private:
    void onGuestLoginFinished();
    void onFacebookLoginFinished();
    void onGetMatchFinished();
    void showSpinner(bool shown);
    void cancelRequest(engine::RefPtr<GGHTTPRequest>& request);
    void showConnectionError(connect_error_code code, engine::CallFunc* action, GameService service);
    void showForcedUpgrade(const std::string& text);
    void showMessage(const std::string& text);

    engine::Sprite* m_spinner = nullptr;
    int m_matchAttempts = 0;
    engine::RefPtr<GGHTTPRequest> m_guestLoginAPI;
    engine::RefPtr<GGHTTPRequest> m_facebookLoginAPI;
    engine::RefPtr<GGHTTPRequest> m_getMatchAPI;
    // Decodes the game scene's pictures while the player logs in.
    engine::TexturePreloader m_preloader;
};
