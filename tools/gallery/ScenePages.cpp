// Pages of the scenes: the loading scene, the game scene with its top bar and tournament panel,
// each step of the first-run guide, the side menu open, and the mouse over them. The services are not running, so
// the requests the scenes send fail; each page waits for their answers before it ends.
#include <string>

#include "Data/BuildSettings.h"
#include "Data/CustomUtil.h"
#include "Data/DataCenter.h"
#include "Gallery.h"
#include "HttpTestServer.h"
#include "Network/GGHTTPRequest.h"
#include "Network/MatchCenter.h"
#include "Dialog/GameExitDialog.h"
#include "Scene/GameScene/GameScene.h"
#include "Scene/GameScene/MatchLayer.h"
#include "Scene/GameScene/SlotsLayer/BasicSlots.h"
#include "Scene/GameScene/SlotsLayer/SlotsMachineLayer.h"
#include "Scene/GameScene/TopBar.h"
#include "Scene/LoadingScene.h"
#include "Widget/NodeBounds.h"
#include "Widget/GGButton.h"
#include "engine/base/SettingsStore.h"
#include "engine/director/Director.h"
#include "engine/scene/KeypadDispatcher.h"

namespace {

// Nothing listens on port 9 of the loopback: requests fail at once.
constexpr const char* kNoService = "http://127.0.0.1:9/";
constexpr const char* kNoGameService = "http://127.0.0.1:9";

// Fills an entry and its participant under the same uid and marks both valid. The bonus is a
// quarter of the win in integer division: a win of 884500 gives 221125.
MatchInfo rankEntry(const std::string& uid, int rank, long long win, const std::string& name) {
    MatchInfo entry;
    entry.valid = true;
    entry.uid = uid;
    entry.rank = rank;
    entry.win = win;
    entry.bonus = win / 4;
    entry.participant.valid = true;
    entry.participant.playerId = uid;
    entry.participant.name = name;
    return entry;
}

void preparePlayer() {
    BuildSettings::set("account_url", kNoService);
    DataCenter& player = *DataCenter::getInstance();
    player.m_playerId = "20417";
    player.m_coin = 2486300;
    player.m_level = 14;
    player.m_experience = 6200;
    player.m_levelMaxXp = 10000;
    player.m_bets = {100, 200, 500, 1000, 5000};
    player.m_classicSlotsApi = kNoGameService;
    player.m_dailyBonus = 0;
    player.m_versionAvailable = 0;
    player.m_slotsOrder.clear();
    for (int id : {101, 102, 103, 104, 105, 108}) {
        player.m_slotsOrder.push_back({id, id == 103 ? "NEW" : ""});
    }
    MatchCenter& match = *MatchCenter::getInstance();
    match.m_endTime = 1000;
    match.m_currentTime = 0;
    match.m_receivedTime = CustomUtil::getCurrentTime();
    match.m_jackpot = 5000000;
    match.m_totalPlayers = 128;
    match.m_currentTourId = 3;
    match.m_playerRange = {rankEntry("311", 6, 920000, "Mira"), rankEntry("20417", 7, 884500, "You"),
                           rankEntry("52", 8, 610000, "Tomas"), rankEntry("913", 9, 402000, "Ines"),
                           rankEntry("77", 10, 118000, "Kai")};
    match.m_topRanks = {rankEntry("1", 1, 9400000, "Ada"), rankEntry("2", 2, 7100000, "Bo"),
                        rankEntry("3", 3, 5200000, "Cy")};
}

// Writes the same value to each step's key and to the finished key, so the guide is either wholly
// done or wholly to do. The store is a file in the output folder and keeps its values between
// pages and runs; a page that shows the game therefore sets it first, before GameScene is created.
void setGuide(bool finished) {
    engine::SettingsStore& store = engine::SettingsStore::shared();
    for (const char* key : GameScene::kGuideKeys) {
        store.setBool(key, finished);
    }
    store.setBool(GameScene::kGuideFinishedKey, finished);
    store.flush();
}

void press(Gallery& gallery, int key, float seconds) {
    engine::Director& director = engine::Director::shared();
    director.getContext().keypadDispatcher().dispatchKey(director.getRunningScene(), key);
    gallery.runFor(seconds);
}

void awaitAnswers() {
    engine::Director::shared().runUntil([] { return GGHTTPRequest::getUndeliveredCount() == 0; }, 10.0);
}

// The page's scene goes first, so that nothing polls again while the last transfers end.
void awaitRequests(Gallery& gallery) {
    gallery.newScene();
    awaitAnswers();
}

engine::Vec2 centreOf(const engine::Node& node) {
    const engine::Rect r = node_bounds::worldRect(node, {0, 0, node.getContentSize().width, node.getContentSize().height});
    return {(r.minX() + r.maxX()) / 2, (r.minY() + r.maxY()) / 2};
}

// The mouse comes to rest on `node` and stays there for `seconds`.
void hover(Gallery& gallery, const engine::Node& node, float seconds) {
    engine::Director& director = engine::Director::shared();
    director.getContext().hoverDispatcher().hoverAt(director.getRunningScene(), centreOf(node));
    gallery.runFor(seconds);
}

void touch(engine::TouchPhase phase, const engine::Vec2& point) {
    engine::Director& director = engine::Director::shared();
    director.getContext().touchDispatcher().dispatchTouch(director.getRunningScene(), phase, point);
}

GameScene* showGame(Gallery& gallery) {
    // The loading scene, which these pages leave out, loads the dialogs' sheet before the game
    // scene comes: the dialogs that failed requests open need it.
    Gallery::loadSheet("ui/dialog.plist");
    gallery.useScreenShape();
    engine::Scene* scene = gallery.newScene();
    GameScene* game = GameScene::create();
    scene->addChild(game);
    gallery.runFor(0.5f);
    return game;
}

}  // namespace

GALLERY_SCREEN(scenes_loading) {
    preparePlayer();
    // The log-in stays under way for the shot: one refused at once would open the connection
    // error on the loading screen, caught at a random point of its entrance.
    {
        const SilentServer silent;
        BuildSettings::set("account_url", silent.baseUrl() + "/");
        gallery.useScreenShape();
        engine::Scene* scene = gallery.newScene();
        scene->addChild(LoadingScene::create());
        gallery.runFor(0.4f);
        gallery.shot("logging_in");
        BuildSettings::set("account_url", kNoService);
    }
    awaitRequests(gallery);
}

GALLERY_SCREEN(scenes_game) {
    preparePlayer();
    setGuide(true);
    GameScene* game = showGame(gallery);
    gallery.shot("play");
    // The tournament panel's other tab, as a click on TOP 3 shows it.
    game->getMatchLayer()->topAction();
    gallery.runFor(0.1f);
    gallery.shot("top_three");
    game->getMatchLayer()->rankAction();
    // The bet list, as a click on the bet's arrow opens it.
    BasicSlots* machine = game->getSlotsLayer()->m_nowSlot;
    machine->betSelect();
    gallery.runFor(0.6f);
    gallery.shot("bet_list");
    machine->dismissBetRange();
    gallery.runFor(0.6f);
    press(gallery, engine::keys::kPlayPause, 0.6f);
    gallery.shot("menu_open");
    press(gallery, engine::keys::kDown, 0.1f);
    press(gallery, engine::keys::kDown, 0.1f);
    gallery.shot("menu_bonus_item");
    press(gallery, engine::keys::kBack, 0.6f);
    awaitRequests(gallery);
}

// Bonus chosen from the menu ten minutes before it is due: the bar says when.
GALLERY_SCREEN(scenes_bonus_early) {
    preparePlayer();
    setGuide(true);
    GameScene* game = showGame(gallery);
    // The failed bonus-time request must have come back first, or its answer, whenever it
    // arrives, decides whether the bonus is due.
    awaitAnswers();
    game->getTopBar()->setEndTime(CustomUtil::getCurrentTime() + 600 * 1000);
    press(gallery, engine::keys::kPlayPause, 0.6f);
    press(gallery, engine::keys::kDown, 0.1f);
    press(gallery, engine::keys::kDown, 0.1f);
    // The bar also asks for the coins, which fails without the services: its error dialog may
    // pop up during the notice's shot or after it, so only the shot after that answer, with the
    // dialog at rest, is checked.
    press(gallery, engine::keys::kCenter, 0.6f);
    gallery.shotInMotion("notice");
    awaitAnswers();
    gallery.runFor(0.6f);
    gallery.shot("collect_failed");
    awaitRequests(gallery);
}

// A spin the coins do not cover: the machine says so, then the store opens by itself.
GALLERY_SCREEN(scenes_short_coins) {
    preparePlayer();
    DataCenter::getInstance()->m_coin = 60;
    setGuide(true);
    showGame(gallery);
    press(gallery, engine::keys::kCenter, 0.3f);
    gallery.shot("notice");
    gallery.runFor(1.2f);
    gallery.shot("store");
    awaitRequests(gallery);
}

GALLERY_SCREEN(scenes_guide) {
    preparePlayer();
    setGuide(false);
    showGame(gallery);
    gallery.shot("1_prev");
    // A key the step does not teach: the card's hint.
    press(gallery, engine::keys::kUp, 0.2f);
    gallery.shot("1_prev_wrong_key");
    press(gallery, engine::keys::kLeft, 1.2f);
    gallery.shot("2_next");
    press(gallery, engine::keys::kRight, 1.0f);
    gallery.shot("3_bet_add");
    press(gallery, engine::keys::kUp, 0.6f);
    gallery.shot("4_bet_reduce");
    press(gallery, engine::keys::kDown, 0.6f);
    gallery.shot("5_spin");
    {
        // The guide's spin stays under way for the last shot: one refused at once would open the
        // connection error, caught at a random point of its entrance.
        const SilentServer silent;
        DataCenter::getInstance()->m_classicSlotsApi = silent.baseUrl();
        press(gallery, engine::keys::kCenter, 0.3f);
        gallery.shot("6_done");
        gallery.newScene();
        DataCenter::getInstance()->m_classicSlotsApi = kNoGameService;
    }
    awaitAnswers();
}

// The mouse over the game: SPIN lit, then held down; a side menu item under it; the exit
// dialog's focus frame moved to the button under it.
GALLERY_SCREEN(scenes_pointer) {
    preparePlayer();
    setGuide(true);
    GameScene* game = showGame(gallery);
    GGButton* spin = game->getSlotsLayer()->m_nowSlot->m_spinBtn;
    hover(gallery, *spin, 0.1f);
    gallery.shot("spin_hovered");
    touch(engine::TouchPhase::Began, centreOf(*spin));
    gallery.runFor(0.1f);
    gallery.shot("spin_pressed");
    touch(engine::TouchPhase::Moved, {0, 0});
    touch(engine::TouchPhase::Ended, {0, 0});
    hover(gallery, *game->getTopBar()->getMenuButton(), 0.1f);
    gallery.shot("menu_button_hovered");
    press(gallery, engine::keys::kPlayPause, 0.6f);
    hover(gallery, *game->getMenuItem(3), 0.1f);
    gallery.shot("menu_item_hovered");
    press(gallery, engine::keys::kBack, 0.6f);
    GameExitDialog* exit = GameExitDialog::create();
    exit->show();
    gallery.runFor(0.5f);
    hover(gallery, *exit->getButtonFocus().getButtons().front(), 0.1f);
    gallery.shot("exit_dialog_hovered");
    touch(engine::TouchPhase::Began, centreOf(*exit->getButtonFocus().getButtons().front()));
    gallery.runFor(0.1f);
    gallery.shot("exit_dialog_pressed");
    touch(engine::TouchPhase::Moved, {0, 0});
    touch(engine::TouchPhase::Ended, {0, 0});
    awaitRequests(gallery);
}

// Every machine of the catalogue on the game scene, as the player moves right through them.
GALLERY_SCREEN(scenes_machines) {
    preparePlayer();
    DataCenter& player = *DataCenter::getInstance();
    player.m_slotsOrder.clear();
    for (int id : {101, 102, 103, 104, 105, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120}) {
        player.m_slotsOrder.push_back({id, ""});
    }
    setGuide(true);
    showGame(gallery);
    for (std::size_t position = 0; position < player.m_slotsOrder.size(); ++position) {
        gallery.shot(std::to_string(player.m_slotsOrder[position].slotId));
        press(gallery, engine::keys::kRight, 1.0f);
    }
    awaitRequests(gallery);
}
