// Pages of the dialogs: each message-style dialog, every error code, the store, the daily bonus
// from the first pick to the collect dialog, and the entrances caught half-way.
#include <string>
#include <vector>

#include "Data/BuildSettings.h"
#include "Data/DataCenter.h"
#include "Dialog/AboutUsDialog.h"
#include "Dialog/ConnectionErrorDialog.h"
#include "Dialog/DailyBonusDialog.h"
#include "Dialog/GameExitDialog.h"
#include "Dialog/MessageDialog.h"
#include "Dialog/StoreDialog.h"
#include "Dialog/TournamentDialog.h"
#include "Dialog/UpgradeDialog.h"
#include "Gallery.h"
#include "Widget/Backdrop.h"
#include "Network/MatchCenter.h"
#include "engine/director/Director.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/KeypadDispatcher.h"

namespace {

// The lobby picture behind the dialogs, so the dimming shows, on the screens' window.
engine::Scene* sceneWithBackdrop(Gallery& gallery) {
    Gallery::loadSheet("ui/dialog.plist");
    gallery.useScreenShape();
    engine::Scene* scene = gallery.newScene();
    addBackdrop(scene, -1);
    return scene;
}

// show() is given no scene, so sceneWithBackdrop() has to run first. The 18 frames let the
// entrance finish before the picture is taken.
void showAndShoot(Gallery& gallery, Dialog* dialog, const std::string& state) {
    dialog->show();
    gallery.runFrames(18);
    gallery.shot(state);
}

void press(Gallery& gallery, int key) {
    engine::Director::shared().getContext().keypadDispatcher().queueKey(key);
    gallery.runFrames(1);
}

}  // namespace

GALLERY_SCREEN(dialog_connection_error) {
    for (int code = kConnectErrorNetwork; code <= kConnectErrorLogin; ++code) {
        sceneWithBackdrop(gallery);
        showAndShoot(gallery, ConnectionErrorDialog::create(static_cast<connect_error_code>(code), nullptr),
                     "code" + std::to_string(code));
    }
}

GALLERY_SCREEN(dialog_simple) {
    sceneWithBackdrop(gallery);
    showAndShoot(gallery, GameExitDialog::create(), "game_exit");
    press(gallery, engine::keys::kLeft);
    gallery.shot("game_exit_focus_left");
    sceneWithBackdrop(gallery);
    showAndShoot(gallery, MessageDialog::create("Thank you for playing!\nYour coins are on the way."), "message");
    sceneWithBackdrop(gallery);
    showAndShoot(gallery, AboutUsDialog::create(), "about_us");
    sceneWithBackdrop(gallery);
    showAndShoot(gallery, UpgradeDialog::createForce("A new version is required.\nPlease update to go on playing."),
                 "upgrade_force");
    sceneWithBackdrop(gallery);
    showAndShoot(gallery, UpgradeDialog::createSuggest("A new version is out.\nUpdate now?"), "upgrade_suggest");
    press(gallery, engine::keys::kLeft);
    gallery.shot("upgrade_suggest_focus_left");
}

GALLERY_PAGE(dialog_entrances) {
    const struct {
        const char* name;
        void (Dialog::*show)();
    } entrances[] = {
        {"scale", &Dialog::showWithScale},        {"bounce", &Dialog::showWithBounce},
        {"top", &Dialog::showFromTop},            {"bottom", &Dialog::showFromBottom},
        {"left", &Dialog::showFromLeft},          {"right", &Dialog::showFromRight},
        {"rotate_left", &Dialog::showRotateFromLeft}, {"rotate_right", &Dialog::showRotateFromRight},
    };
    for (const auto& entrance : entrances) {
        sceneWithBackdrop(gallery);
        Dialog* dialog = MessageDialog::create(entrance.name);
        (dialog->*entrance.show)();
        gallery.runFrames(6);
        gallery.shotInMotion(std::string(entrance.name) + "_halfway");
    }
}

GALLERY_SCREEN(dialog_store) {
    // Both badges the services can give a package.
    std::vector<PayInfo>& packages = DataCenter::getInstance()->m_payInfos;
    const std::vector<PayInfo> unbadged = packages;
    packages.at(1).flag = "popular";
    packages.at(3).flag = "value";
    sceneWithBackdrop(gallery);
    StoreDialog* store = StoreDialog::create();
    showAndShoot(gallery, store, "top_row");
    press(gallery, engine::keys::kDown);
    press(gallery, engine::keys::kDown);
    gallery.shot("third_row");
    packages = unbadged;
}

GALLERY_SCREEN(dialog_daily_bonus) {
    DataCenter& data = *DataCenter::getInstance();
    data.m_dayLevel = 3;
    data.m_dayNextBonusCnt = 4;
    data.m_dayBonus = {1000, 2500, 5000};
    data.m_dayMissBonus = {500, 800, 1200, 1500, 2000, 3000, 4000, 6000, 8000, 10000, 20000, 50000};
    sceneWithBackdrop(gallery);
    showAndShoot(gallery, DailyBonusDialog::create(), "board");
    press(gallery, engine::keys::kCenter);
    press(gallery, engine::keys::kDown);
    press(gallery, engine::keys::kRight);
    gallery.shot("one_picked");
    press(gallery, engine::keys::kCenter);
    press(gallery, engine::keys::kRight);
    press(gallery, engine::keys::kCenter);
    gallery.runFor(1.0f);
    gallery.shot("revealing");
    // The collect dialog comes 2.5 s after the last pick and has settled 0.3 s later.
    gallery.runFor(2.0f);
    gallery.shot("collect");
}

GALLERY_SCREEN(dialog_tournament) {
    // No service address: the account refresh of the first places fails at once, off the network.
    const std::string accountUrl = BuildSettings::accountUrl();
    BuildSettings::set("account_url", "");
    DataCenter::getInstance()->m_playerId = "gallery";
    MatchCenter& match = *MatchCenter::getInstance();
    const struct {
        int rank;
        const char* state;
    } places[] = {{1, "champion"}, {22, "place_22"}};
    for (const auto& place : places) {
        MatchInfo own;
        own.valid = true;
        own.uid = "gallery";
        own.rank = place.rank;
        own.win = 125000;
        own.bonus = 50000;
        match.m_playerRange.assign(1, own);
        match.m_topRanks.assign(1, own);
        sceneWithBackdrop(gallery);
        TournamentDialog* dialog = TournamentDialog::create();
        dialog->show();
        gallery.runFrames(18);
        gallery.shot(place.state);
    }
    BuildSettings::set("account_url", accountUrl);
}
