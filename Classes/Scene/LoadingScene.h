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

class GameScene;

namespace engine {
class CallFunc;
class Scene;
class Sprite;
}  // namespace engine

class LoadingScene : public engine::Layer, public GGHTTPRequestDelegate {
public:
    // From the tournament's answer to the cross-fade into the game: frames in which the game
    // scene's pictures finish going to the GPU, then its build, a part a frame, in the last
    // frames before it runs. A number of frames, not a wait for the uploads: the game keeps the
    // same pace on every machine and in a replay.
    static constexpr int kEntranceFrames = 20;
    // Frames into the cross-fade when the dialogs' pictures go to the GPU (the first frames
    // draw the game scene for the first time).
    static constexpr int kDialogsAfterFrames = 6;

    static engine::Scene* scene();
    static LoadingScene* create();
    bool init() override;
    ~LoadingScene() override;

    // Begins the entrance into the game scene (kEntranceFrames later); once only.
    void enterGame();
    bool isEnteringGame() const { return m_entranceFrame >= 0 && m_entranceFrame < kEntranceFrames; }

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
    // Every frame: pictures to the GPU, the game scene's first; the entrance's steps.
    void preloadStep();

    engine::Sprite* m_spinner = nullptr;
    int m_matchAttempts = 0;
    engine::RefPtr<GGHTTPRequest> m_guestLoginAPI;
    engine::RefPtr<GGHTTPRequest> m_facebookLoginAPI;
    engine::RefPtr<GGHTTPRequest> m_getMatchAPI;
    // Decode the game scene's pictures, and the dialogs', while the player logs in.
    engine::TexturePreloader m_screens;
    engine::TexturePreloader m_dialogs;
    // Frames since the entrance began, counted from the one it began in; -1 before.
    int m_entranceFrame = -1;
    // Built in the frames before it is run; the layer while it is being built.
    engine::RefPtr<engine::Scene> m_game;
    GameScene* m_gameLayer = nullptr;
};
