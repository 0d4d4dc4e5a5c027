#include "Scene/LoadingScene.h"

#include "Data/BuildConstants.h"
#include "Data/CustomUtil.h"
#include "Data/DataCenter.h"
#include "Dialog/ConnectionErrorDialog.h"
#include "Dialog/MessageDialog.h"
#include "Dialog/UpgradeDialog.h"
#include "Network/GetMatchAPI.h"
#include "Network/LoginAPI.h"
#include "Network/LoginFacebookAPI.h"
#include "Platform/PlatformAPI.h"
#include "Scene/GameScene/GameScene.h"
#include "Scene/GameSceneContent.h"
#include "Widget/Backdrop.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Composite.h"
#include "engine/actions/Rotate.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/graphics/Label.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kBackKey = 4;
constexpr int kMatchAttempts = 2;
constexpr const char* kLegalNotice = "For amusement only: no real-money gambling, no prizes of value.";
constexpr const char* kFacebookSuccess = "FACEBOOK_LOGIN_SUCCESS";
constexpr const char* kFacebookFailed = "FACEBOOK_LOGIN_FAILED";

}  // namespace

engine::Scene* LoadingScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    // If the layer cannot be built, the caller still receives a scene, just an empty one.
    if (LoadingScene* layer = create()) {
        scene->addChild(layer);
    }
    return scene;
}

LoadingScene* LoadingScene::create() { return engine::createAutoreleased<LoadingScene>(); }

bool LoadingScene::init() {
    if (!Layer::init()) {
        return false;
    }
    const engine::Size win = engine::Director::shared().getWinSize();
    const float w = win.width;
    const float h = win.height;

    addBackdrop(this);
    if (engine::Sprite* logo = engine::Sprite::create("ui/logo.png")) {
        logo->setPosition(w / 2, h / 2 + 88);
        addChild(logo);
    }
    engine::Label* notice = engine::Label::create(kLegalNotice, "fonts/Bebas_Neue.ttf", 28);
    notice->setPosition(w / 2, 31);
    notice->enableShadow({2, -2}, 1.0f, 1.0f);
    addChild(notice);

    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("ui/dialog.plist", "ui/dialog.pvr.ccz");

    engine::Layer* panel = engine::Layer::create();
    panel->setContentSize({960, 640});
    panel->setPosition((w - 960) / 2, (h - 640) / 2);
    addChild(panel);
    m_spinner = engine::Sprite::create("ui/loading.png");
    if (m_spinner) {
        m_spinner->setPosition(480, 120);
        m_spinner->setVisible(false);
        m_spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(2.0f, 360.0f)));
        panel->addChild(m_spinner);
    }

    preloadGameScreens(m_screens);
    preloadDialogs(m_dialogs);
    // The fade into the game draws into a picture of its own: the driver's first one is made now.
    engine::Director::shared().getRenderer().prepareGroup();
    schedule([this](float) { preloadStep(); }, "preload");

    setKeypadEnabled(true);
    return true;
}

LoadingScene::~LoadingScene() {
    // The requests were created with this object as delegate, so none may outlive it. After
    // onExit() the pointers are already empty and these calls do nothing.
    cancelRequest(m_guestLoginAPI);
    cancelRequest(m_facebookLoginAPI);
    cancelRequest(m_getMatchAPI);
}

void LoadingScene::enterGame() {
    // The other log-in could still answer before the game scene comes: the game is entered once.
    unschedule("facebook_token");
    cancelRequest(m_guestLoginAPI);
    cancelRequest(m_facebookLoginAPI);
    cancelRequest(m_getMatchAPI);
    if (m_entranceFrame < 0) {
        m_entranceFrame = 0;
    }
}

void LoadingScene::preloadStep() {
    engine::Renderer* renderer = &engine::Director::shared().getRenderer();
    constexpr int kBuildFrame = kEntranceFrames - GameScene::kBuildParts;
    // Into the caches as they are decoded; to the renderer one a frame, the game scene's own
    // first (it spreads the uploads over frames). Once the entrance has begun the dialogs' wait
    // for the cross-fade, and from the scene's build on nothing more goes: those frames have
    // enough to do.
    if (m_entranceFrame < kBuildFrame && m_screens.takeReady(renderer, 1)) {
        m_dialogs.takeReady(m_entranceFrame < 0 ? renderer : nullptr, 1);
    }
    if (m_entranceFrame < 0) {
        return;
    }
    ++m_entranceFrame;
    if (m_entranceFrame == kBuildFrame) {
        // What is still being decoded is waited for: the scene is made from it, a part a frame.
        m_screens.finish(renderer);
        m_game = engine::Scene::create();
        if ((m_gameLayer = GameScene::createInParts())) {
            m_game->addChild(m_gameLayer);
        }
    } else if (m_entranceFrame < kEntranceFrames) {
        // A part that cannot be made leaves the scene empty, as a failed build does.
        if (m_gameLayer && !m_gameLayer->buildNextPart()) {
            m_gameLayer->removeFromParent();
            m_gameLayer = nullptr;
        }
    } else if (m_entranceFrame == kEntranceFrames) {
        CustomUtil::replaceScene(m_game.get());
    } else if (m_entranceFrame == kEntranceFrames + kDialogsAfterFrames) {
        m_dialogs.finish(renderer);
        unschedule("preload");
    }
}

void LoadingScene::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    engine::NotificationCenter& center = engine::NotificationCenter::shared();
    // The observers are in place before any log-in starts, so a quick result is not missed. An
    // object that is null or not a string gives an empty token, which is still sent on.
    center.addObserver(this, kFacebookSuccess, [this](engine::Ref* object) {
        const auto* token = dynamic_cast<engine::String*>(object);
        onFacebookLoginSuccess(token ? token->getValue() : std::string());
    });
    center.addObserver(this, kFacebookFailed, [this](engine::Ref*) { onFacebookLoginFailed(); });

    // A player marked as a Facebook user gets that log-in as well, one second later, in addition
    // to the guest log-in below.
    if (DataCenter::getInstance()->isFacebookUser()) {
        scheduleOnce([this](float) { sendFacebookTokenReq(); }, 1.0f, "facebook_token");
        showSpinner(true);
    }
    guestLogin();
}

void LoadingScene::onExit() {
    // A scene that has gone hears no answer and no log-in result any more.
    cancelRequest(m_guestLoginAPI);
    cancelRequest(m_facebookLoginAPI);
    cancelRequest(m_getMatchAPI);
    engine::NotificationCenter::shared().removeObserver(this, kFacebookSuccess);
    engine::NotificationCenter::shared().removeObserver(this, kFacebookFailed);
    Layer::onExit();
}

void LoadingScene::keypadPress(int keyCode) {
    engine::log("code = %d", keyCode);
    if (keyCode == kBackKey) {
        CustomUtil::gameExit();
    }
}

// Takes the member by reference so that it is empty afterwards: requestFinished() and
// requestFailed() then find no match for the dropped request. An empty pointer is left as it is.
void LoadingScene::cancelRequest(engine::RefPtr<GGHTTPRequest>& request) {
    if (request) {
        request->cancel();
        request.reset();
    }
}

void LoadingScene::showSpinner(bool shown) {
    if (m_spinner) {
        m_spinner->setVisible(shown);
    }
}

bool LoadingScene::isSpinnerShown() const { return m_spinner && m_spinner->isVisible(); }

void LoadingScene::sendGuestReq() {
    // A repeat from the connection dialog comes through here too, so an earlier guest request is
    // dropped before its pointer is overwritten.
    cancelRequest(m_guestLoginAPI);
    m_guestLoginAPI = LoginAPI::create(this);
    if (m_guestLoginAPI) {
        m_guestLoginAPI->start();
    }
    showSpinner(true);
}

void LoadingScene::sendFacebookTokenReq() {
    showSpinner(true);
    // Returns no result here; the outcome arrives through the two notifications observed since the
    // scene was entered.
    PlatformAPI::loginFacebook();
}

void LoadingScene::onFacebookLoginSuccess(const std::string& token) {
    // Set before the server has confirmed the token. Both failure paths, in
    // onFacebookLoginFinished() and requestFailed(), set it back to false; otherwise the next
    // visit to this scene would start the Facebook log-in by itself again.
    DataCenter::getInstance()->setFacebookUser(true);
    sendFacebookReq(token);
}

void LoadingScene::sendFacebookReq(const std::string& token) {
    cancelRequest(m_facebookLoginAPI);
    m_facebookLoginAPI = LoginFacebookAPI::create(this, token);
    if (m_facebookLoginAPI) {
        m_facebookLoginAPI->start();
    }
    showSpinner(true);
}

void LoadingScene::onFacebookLoginFailed() { showSpinner(false); }

void LoadingScene::sendGetMatchReq() {
    cancelRequest(m_getMatchAPI);
    ++m_matchAttempts;
    // Two attempts before the player is offered the game without a tournament.
    if (m_matchAttempts > kMatchAttempts) {
        showConnectionError(kConnectErrorMatch, engine::CallFunc::create([this] { enterGame(); }), GameService::GamePlay);
        return;
    }
    m_getMatchAPI = GetMatchAPI::create(this);
    if (m_getMatchAPI) {
        m_getMatchAPI->start();
    }
}

// A request that has been replaced or cancelled equals none of the three pointers, and its answer
// is ignored.
void LoadingScene::requestFinished(GGHTTPRequest* request) {
    if (request == m_guestLoginAPI.get()) {
        onGuestLoginFinished();
    } else if (request == m_facebookLoginAPI.get()) {
        onFacebookLoginFinished();
    } else if (request == m_getMatchAPI.get()) {
        onGetMatchFinished();
    }
}

void LoadingScene::onGuestLoginFinished() {
    if (!static_cast<BaseNetworkRequest*>(m_guestLoginAPI.get())->m_success) {
        engine::log("m_guestLoginAPI not Success");
        // RETRY logs in again: without it the player could only quit.
        showConnectionError(kConnectErrorNetwork, engine::CallFunc::create([this] { sendGuestReq(); }), GameService::Account);
        showSpinner(false);
        m_guestLoginAPI.reset();
        return;
    }
    if (DataCenter::getInstance()->m_versionMustLast > APP_VERSION) {
        showForcedUpgrade("This version is too old. Please update to the latest version from Google Play.");
        return;
    }
    preloadFirstMachine(m_screens);
    m_matchAttempts = 0;
    sendGetMatchReq();
    m_guestLoginAPI.reset();
}

void LoadingScene::onFacebookLoginFinished() {
    if (!static_cast<BaseNetworkRequest*>(m_facebookLoginAPI.get())->m_success) {
        engine::log("m_facebookLoginAPI not success");
        showSpinner(false);
        showMessage("There was an error logging in to Facebook.");
        DataCenter::getInstance()->setFacebookUser(false);
        m_facebookLoginAPI.reset();
        return;
    }
    cancelRequest(m_getMatchAPI);
    m_matchAttempts = 0;
    if (DataCenter::getInstance()->m_versionMustLast > APP_VERSION) {
        showForcedUpgrade("Your version is too old. Please update to the latest version from Google Play.");
        return;
    }
    sendGetMatchReq();
    m_facebookLoginAPI.reset();
}

void LoadingScene::onGetMatchFinished() {
    const bool success = static_cast<BaseNetworkRequest*>(m_getMatchAPI.get())->m_success;
    // Emptied before the calls below, because sendGetMatchReq() stores a new request in the same
    // pointer and a later reset would throw that one away. The result is read first for the same
    // reason.
    m_getMatchAPI.reset();
    if (success) {
        engine::log("m_getMatchAPI Success");
        enterGame();
    } else {
        // Asked again like a failed request, so the player is never left at the spinner.
        engine::log("m_getMatchAPI not Success");
        sendGetMatchReq();
    }
}

void LoadingScene::requestFailed(GGHTTPRequest* request) {
    if (request == m_guestLoginAPI.get()) {
        m_guestLoginAPI.reset();
        engine::log("m_guestLoginAPI Failed");
        showConnectionError(kConnectErrorLogin, engine::CallFunc::create([this] { sendGuestReq(); }), GameService::Account);
        showSpinner(false);
    } else if (request == m_facebookLoginAPI.get()) {
        m_facebookLoginAPI.reset();
        engine::log("LOGIN FACEBOOK FAILED");
        showSpinner(false);
        showMessage("Failed to log in to Facebook.");
        DataCenter::getInstance()->setFacebookUser(false);
    } else if (request == m_getMatchAPI.get()) {
        engine::log("m_getMatchAPI Failed");
        m_getMatchAPI.reset();
        sendGetMatchReq();
    }
}

void LoadingScene::showConnectionError(connect_error_code code, engine::CallFunc* action, GameService service) {
    if (ConnectionErrorDialog* dialog = ConnectionErrorDialog::create(code, action, service)) {
        dialog->show();
    }
}

// Both callers return straight after this without asking for a match.
void LoadingScene::showForcedUpgrade(const std::string& text) {
    if (UpgradeDialog* dialog = UpgradeDialog::createForce(text)) {
        dialog->show();
    }
}

void LoadingScene::showMessage(const std::string& text) {
    if (MessageDialog* dialog = MessageDialog::create(text)) {
        dialog->show();
    }
}
