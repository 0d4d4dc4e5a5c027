// The loading scene against a loopback server: guest and Facebook log-ins, the version check,
// the tournament attempts, the failures, the back key, and that a scene that has gone hears no
// answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Data/BuildSettings.h"
#include "Data/DataCenter.h"
#include "Dialog/ConnectionErrorDialog.h"
#include "Dialog/MessageDialog.h"
#include "Dialog/AboutUsDialog.h"
#include "Dialog/DailyBonusDialog.h"
#include "Dialog/GameExitDialog.h"
#include "Dialog/StoreDialog.h"
#include "Dialog/UpgradeDialog.h"
#include "Scene/GameScene/GameScene.h"
#include "Scene/GameScene/SlotsLayer/BasicSlots.h"
#include "Scene/GameScene/SlotsLayer/SlotsMachineLayer.h"
#include "Scene/GameScene/SlotsLayer/WinCelebration.h"
#include "Scene/LoadingScene.h"
#include "SceneTestSupport.h"
#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/graphics/TextureCache.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/KeypadDispatcher.h"
#include "engine/scene/Scene.h"

namespace {

class LoadingSceneTest : public SceneTest {
protected:
    // The director runs the scene that LoadingScene::scene() returns, and the LoadingScene is then
    // looked up in it; the result is null if it is not there.
    LoadingScene* startLoading() {
        director().runWithScene(LoadingScene::scene());
        return findInScene<LoadingScene>();
    }
    // The log-in and tournament requests the server got, in order; the game scene, once
    // entered, sends its own.
    std::vector<std::string> paths() const {
        // Repeated requests stay in the list, so a retry shows up as a second entry. The list
        // covers the whole test, not just the latest scene.
        std::vector<std::string> result;
        for (const RecordedRequest& request : m_server.requests()) {
            if (request.path == "/player/create" || request.path == "/player/login_facebook_mobile" ||
                request.path == "/app/match.getRankInfo") {
                result.push_back(request.path);
            }
        }
        return result;
    }
    bool gameEntered() {
        // The game scene can be found while the transition still runs, so both conditions are
        // needed before a test goes on.
        return director().runUntil([] { return findInScene<GameScene>() != nullptr && !director().isInTransition(); },
                                   5.0);
    }
};

TEST_F(LoadingSceneTest, GuestLogsInFetchesTheTournamentAndEntersTheGame) {
    scriptLogIns();
    const engine::LogCapture log;
    LoadingScene* loading = startLoading();
    ASSERT_NE(loading, nullptr);
    // Checked before the frames run, while the log-in is still under way.
    EXPECT_TRUE(loading->isSpinnerShown());

    ASSERT_TRUE(gameEntered());
    EXPECT_TRUE(log.contains("m_getMatchAPI Success"));
    EXPECT_EQ(paths(), (std::vector<std::string>{"/player/create", "/app/match.getRankInfo"}));
    EXPECT_EQ(DataCenter::getInstance()->m_playerId, "42");
}

TEST_F(LoadingSceneTest, TheGameSceneComesAFixedNumberOfFramesAfterTheTournamentsAnswer) {
    engine::SpriteFrameCache::shared().removeSpriteFrames();
    engine::TextureCache::shared().removeAllTextures();
    engine::AutoreleasePool::shared().drain();
    scriptLogIns();
    const engine::LogCapture log;
    LoadingScene* loading = startLoading();
    ASSERT_TRUE(runUntilLogged(log, "m_getMatchAPI Success"));
    EXPECT_TRUE(loading->isEnteringGame());
    int frames = 0;
    std::vector<std::string> decodedBefore;
    while (findInScene<GameScene>() == nullptr && frames < 100) {
        decodedBefore = engine::TextureCache::shared().names();
        director().runFrames(1);
        ++frames;
    }
    EXPECT_EQ(frames + 1, LoadingScene::kEntranceFrames) << "counted from the answer's own frame: frames, not the uploads, set the pace";
    EXPECT_EQ(engine::TextureCache::shared().names(), decodedBefore) << "the frame the scene runs in reads no picture";
    ASSERT_TRUE(director().isInTransition()) << "the cross-fade begins";
    EXPECT_FALSE(log.contains("game scene: player"));
    director().runFor(0.6f);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_TRUE(log.contains("game scene: player 42"));
    EXPECT_EQ(paths(), (std::vector<std::string>{"/player/create", "/app/match.getRankInfo"}));
}

// Keeps the names of the textures it is asked to prepare, with the frame of each, for as long
// as it is the director's renderer.
class PreparedTextures : public engine::NullRenderer {
public:
    PreparedTextures() { engine::Director::shared().setRenderer(this); }
    ~PreparedTextures() override { engine::Director::shared().setRenderer(nullptr); }
    void prepareTexture(const engine::Texture& texture) override {
        prepared.push_back({texture.name(), engine::Director::shared().getTotalFrames()});
    }
    struct Prepared {
        std::string name;
        uint64_t frame;
    };
    std::vector<Prepared> prepared;
};

TEST_F(LoadingSceneTest, TheGameScenesPicturesGoToTheRendererFirstAndTheDialogsOnlyOnceTheCrossFadeIsUnderWay) {
    engine::SpriteFrameCache::shared().removeSpriteFrames();
    engine::TextureCache::shared().removeAllTextures();
    engine::AutoreleasePool::shared().drain();
    const PreparedTextures renderer;
    scriptLogIns();
    const engine::LogCapture log;
    startLoading();
    ASSERT_TRUE(runUntilLogged(log, "m_getMatchAPI Success"));
    for (int frames = 0; findInScene<GameScene>() == nullptr && frames < 100; ++frames) {
        director().runFrames(1);
    }
    ASSERT_NE(findInScene<GameScene>(), nullptr);
    const uint64_t entrance = director().getTotalFrames() - 1;  // the frame the scene was run in
    director().runFrames(LoadingScene::kDialogsAfterFrames + 5);

    const auto isDialogs = [](const std::string& name) {
        return name == "ui/daily_bonus.pvr.ccz" || name == "ui/store_dialog.pvr.ccz" || name == "ui/about_us_dialog.png";
    };
    std::vector<std::string> names;
    std::size_t lastScreen = 0, firstDialog = renderer.prepared.size();
    for (std::size_t i = 0; i < renderer.prepared.size(); ++i) {
        const auto& [name, frame] = renderer.prepared[i];
        names.push_back(name);
        if (isDialogs(name)) {
            firstDialog = std::min(firstDialog, i);
            EXPECT_TRUE(frame + 1 < entrance || frame == entrance + LoadingScene::kDialogsAfterFrames)
                << name << " at frame " << frame << ", the scene ran in " << entrance;
        } else {
            lastScreen = i;
            EXPECT_LT(frame, entrance) << name << ": the scene's own are all handed over by its build";
        }
    }
    EXPECT_LT(lastScreen, firstDialog) << "the game scene's own pictures go first";

    for (const char* name : {"ui/slotsmachine.pvr.ccz", "ui/topbar.pvr.ccz", "ui/match.pvr.ccz", "ui/diamond/diamond.pvr.ccz",
                             "ui/daily_bonus.pvr.ccz", "ui/celebration.pvr.ccz", "ui/about_us_dialog.png"}) {
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
    }
}

TEST_F(LoadingSceneTest, BackDuringTheEntranceQuitsAndNoGameSceneComes) {
    scriptLogIns();
    const engine::LogCapture log;
    startLoading();
    ASSERT_TRUE(runUntilLogged(log, "m_getMatchAPI Success"));
    director().runFrames(LoadingScene::kEntranceFrames / 2);
    director().getContext().keypadDispatcher().queueKey(engine::keys::kBack);
    director().runFrames(1);
    EXPECT_TRUE(director().hasEnded());
    EXPECT_EQ(findInScene<GameScene>(), nullptr);
}

TEST_F(LoadingSceneTest, TheGameSceneItsDialogsAndCelebrationsFindTheirPicturesDecodedWhileLoggingIn) {
    engine::SpriteFrameCache::shared().removeSpriteFrames();
    engine::TextureCache::shared().removeAllTextures();
    engine::AutoreleasePool::shared().drain();
    scriptLogIns();
    ASSERT_NE(startLoading(), nullptr);
    ASSERT_TRUE(gameEntered());
    const std::vector<std::string> decoded = engine::TextureCache::shared().names();
    for (const char* sheet : {"ui/slotsmachine.pvr.ccz", "ui/dialog.pvr.ccz", "ui/daily_bonus.pvr.ccz",
                              "ui/store_dialog.pvr.ccz", "ui/celebration.pvr.ccz", "ui/about_us_dialog.png"}) {
        EXPECT_NE(std::find(decoded.begin(), decoded.end(), sheet), decoded.end()) << sheet;
    }

    GameScene* game = findInScene<GameScene>();
    ASSERT_NE(game, nullptr);
    // Each made just before it shows: the end of a frame lets go of what nobody holds.
    const std::vector<Dialog* (*)()> dialogs = {[]() -> Dialog* { return StoreDialog::create(); },
                                                []() -> Dialog* { return AboutUsDialog::create(); },
                                                []() -> Dialog* { return DailyBonusDialog::create(); },
                                                []() -> Dialog* { return GameExitDialog::create(); }};
    DataCenter::getInstance()->m_dayBonus = {100, 200, 300};
    for (const auto make : dialogs) {
        Dialog* dialog = make();
        ASSERT_NE(dialog, nullptr);
        dialog->show();
        play(0.5f);
        dialog->removeFromParent();
    }
    BasicSlots* machine = game->getSlotsLayer()->m_nowSlot;
    ASSERT_NE(machine, nullptr);
    WinCelebration* celebration = WinCelebration::create(WinTier::Mega, 500000, {machine->m_panel, {407, 490}, 620}, 7);
    ASSERT_NE(celebration, nullptr);
    machine->m_panel->addChild(celebration, 20);
    play(1.0f);
    // From a second after the entrance the selector decodes its neighbours' atlases on worker
    // threads; they come in when those finish, which on a slow machine is within these frames.
    std::vector<std::string> after = engine::TextureCache::shared().names();
    std::erase_if(after, [&](const std::string& name) {
        const bool machineAtlas = name.rfind("ui/", 0) == 0 && name.ends_with(".pvr.ccz") &&
                                  std::count(name.begin(), name.end(), '/') == 2;
        return machineAtlas && std::find(decoded.begin(), decoded.end(), name) == decoded.end();
    });
    EXPECT_EQ(after, decoded) << "a picture was read from its file after the log-in";
}

TEST_F(LoadingSceneTest, FacebookUserAlsoLogsInWithTheTokenOneSecondLater) {
    engine::SettingsStore::shared().setBool(DataCenter::kFacebookUserKey, true);
    BuildSettings::set("facebook_token", "fb-token-1");
    scriptLogIns();
    // The guest answer never comes, so the Facebook log-in leads into the game.
    m_server.script("/player/create", heldAnswer(loginAnswer()));
    const engine::LogCapture log;
    startLoading();
    int frames = 0;
    while (!log.contains("jni:loginFacebook") && frames < 120) {
        director().runFrames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 1) << "the Facebook log-in starts 1 s after the scene";
    ASSERT_TRUE(gameEntered());
    EXPECT_TRUE(log.contains("facebookLoginSuccess"));
    std::vector<std::string> facebookQueries;
    for (const RecordedRequest& request : m_server.requests()) {
        if (request.path == "/player/login_facebook_mobile") {
            facebookQueries.push_back(request.query);
        }
    }
    ASSERT_EQ(facebookQueries.size(), 1u);
    EXPECT_EQ(facebookQueries[0].rfind("at=fb-token-1&", 0), 0u) << facebookQueries[0];
    // The held guest log-in reaches the server whenever its thread gets there, so it is left out.
    std::vector<std::string> facebookFlow = paths();
    std::erase(facebookFlow, "/player/create");
    EXPECT_EQ(facebookFlow, (std::vector<std::string>{"/player/login_facebook_mobile", "/app/match.getRankInfo"}));
    EXPECT_TRUE(DataCenter::getInstance()->isFacebookUser());

    // The guest log-in left with the scene: its late answer reaches nobody.
    m_server.releaseHeldAnswers();
    settle();
    EXPECT_FALSE(log.contains("m_guestLoginAPI"));
}

TEST_F(LoadingSceneTest, FacebookFailuresClearTheFacebookFlag) {
    struct Case {
        const char* name;
        std::string token;
        ScriptedAnswer answer;
        const char* logLine;
    };
    const Case cases[] = {
        {"refused by the service", "fb", {200, R"({"status": "error"})"}, "m_facebookLoginAPI not success"},
        {"no answer", "fb", brokenAnswer(), "LOGIN FACEBOOK FAILED"},
        {"no token from the shell", "", {}, "facebookLoginFailed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lets the previous case come to rest and then clears its scene, so that its dialog or
        // late answers cannot count for this one.
        settle();
        director().reset();
        engine::SettingsStore::shared().setBool(DataCenter::kFacebookUserKey, true);
        BuildSettings::set("facebook_token", c.token);
        // The guest log-in is refused, so only the Facebook log-in could lead on.
        m_server.script("/player/create", {200, R"({"status": "error"})"});
        m_server.script("/player/login_facebook_mobile", c.answer);
        const engine::LogCapture log;
        LoadingScene* loading = startLoading();
        ASSERT_TRUE(runUntilLogged(log, c.logLine));
        EXPECT_FALSE(loading->isSpinnerShown());
        // The flag and the message dialog are checked for the two cases where a token reached the
        // service; the case without one checks only the spinner and that the game was not entered.
        if (!c.token.empty()) {
            EXPECT_FALSE(DataCenter::getInstance()->isFacebookUser());
            EXPECT_NE(findInScene<MessageDialog>(), nullptr);
        }
        EXPECT_EQ(findInScene<GameScene>(), nullptr);
    }
}

TEST_F(LoadingSceneTest, VersionBelowTheServersMinimumStopsBeforeTheTournament) {
    // The two values sit on either side of the limit: a minimum of 376 still lets this build in,
    // and 377 stops it with the upgrade dialog.
    for (const int mustLast : {376, 377}) {
        SCOPED_TRACE(mustLast);
        settle();
        director().reset();
        scriptLogIns(mustLast);
        // The server keeps its requests across both rounds, so each round is measured by the
        // difference. It is 2 for log-in plus tournament and 1 when the version check stops after
        // the log-in.
        const std::size_t before = paths().size();
        const engine::LogCapture log;
        startLoading();
        // Waits for either outcome, so a wrong one fails the checks below instead of running into
        // the time limit.
        ASSERT_TRUE(director().runUntil(
            [&] { return findInScene<GameScene>() != nullptr || findInScene<UpgradeDialog>() != nullptr; }, 5.0));
        const bool entered = findInScene<GameScene>() != nullptr;
        EXPECT_EQ(entered, mustLast == 376);
        EXPECT_EQ(findInScene<UpgradeDialog>() != nullptr, mustLast == 377);
        EXPECT_EQ(paths().size() - before, mustLast == 376 ? 2u : 1u);
    }
}

TEST_F(LoadingSceneTest, TournamentFailingOnceIsAskedAgainAtOnce) {
    scriptLogIns();
    // The first attempt gets no answer and the second succeeds, so exactly one failure is logged
    // and the tournament path appears twice, with no second log-in between.
    m_server.scriptSequence("/app/match.getRankInfo", {brokenAnswer(),
                                                       {200, matchAnswer(0, 7)}});
    const engine::LogCapture log;
    startLoading();
    ASSERT_TRUE(gameEntered());
    EXPECT_EQ(log.count("m_getMatchAPI Failed"), 1u);
    EXPECT_EQ(paths(), (std::vector<std::string>{"/player/create", "/app/match.getRankInfo", "/app/match.getRankInfo"}));
}

TEST_F(LoadingSceneTest, TournamentFailingTwiceOffersTheGameWithoutIt) {
    scriptLogIns();
    m_server.script("/app/match.getRankInfo", brokenAnswer());
    const engine::LogCapture log;
    startLoading();
    ASSERT_TRUE(director().runUntil([] { return findInScene<ConnectionErrorDialog>() != nullptr; }, 5.0));
    EXPECT_EQ(log.count("m_getMatchAPI Failed"), 2u);
    EXPECT_TRUE(log.contains("error code = 6"));
    EXPECT_EQ(findInScene<ConnectionErrorDialog>()->getServiceLabel()->getString(),
              "Game service: " + hostOfAddress(m_server.baseUrl()));
    EXPECT_EQ(findInScene<GameScene>(), nullptr);

    director().getContext().keypadDispatcher().queueKey(engine::keys::kCenter);
    ASSERT_TRUE(gameEntered());
    EXPECT_EQ(log.count("m_getMatchAPI Failed"), 2u) << "no third attempt";
}

TEST_F(LoadingSceneTest, GuestLogInWithoutAnAnswerIsRetriedFromTheDialog) {
    scriptLogIns();
    m_server.scriptSequence("/player/create", {brokenAnswer(), {200, loginAnswer()}});
    const engine::LogCapture log;
    LoadingScene* loading = startLoading();
    ASSERT_TRUE(director().runUntil([] { return findInScene<ConnectionErrorDialog>() != nullptr; }, 5.0));
    EXPECT_TRUE(log.contains("m_guestLoginAPI Failed"));
    EXPECT_TRUE(log.contains("error code = 7"));
    EXPECT_EQ(findInScene<ConnectionErrorDialog>()->getServiceLabel()->getString(),
              "Account service: " + hostOfAddress(m_server.baseUrl()));
    EXPECT_FALSE(loading->isSpinnerShown());
    EXPECT_TRUE(findInScene<ConnectionErrorDialog>()->hasRetryAction());

    director().getContext().keypadDispatcher().queueKey(engine::keys::kCenter);
    ASSERT_TRUE(gameEntered());
    EXPECT_EQ(paths(), (std::vector<std::string>{"/player/create", "/player/create", "/app/match.getRankInfo"}));
}

// Refused, or "ok" without what the game cannot go without (it would open the game for player "",
// at $0, on an empty screen): the connection-error dialog, whose RETRY logs in again.
TEST_F(LoadingSceneTest, RefusedGuestLogInShowsTheErrorWhoseRetryLogsInAgain) {
    const char* const answers[] = {
        R"({"status": "error"})",
        R"({"status": "ok", "credits": 500, "slots_order": [{"slot_id": 101}]})",
        R"({"status": "ok", "playerId": 7, "credits": "500", "slots_order": [{"slot_id": 101}]})",
        R"({"status": "ok", "playerId": 7, "credits": 500, "slots_order": {}})",
    };
    for (const char* answer : answers) {
        SCOPED_TRACE(answer);
        settle();
        director().reset();
        scriptLogIns();
        const std::size_t before = paths().size();
        m_server.scriptSequence("/player/create", {{200, answer}, {200, loginAnswer()}});
        const std::string playerBefore = DataCenter::getInstance()->m_playerId;
        const engine::LogCapture log;
        LoadingScene* loading = startLoading();
        ASSERT_TRUE(runUntilLogged(log, "m_guestLoginAPI not Success"));
        EXPECT_TRUE(log.contains("error code = 0"));
        ConnectionErrorDialog* dialog = findInScene<ConnectionErrorDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->hasRetryAction());
        EXPECT_FALSE(loading->isSpinnerShown());
        EXPECT_EQ(DataCenter::getInstance()->m_playerId, playerBefore);

        director().getContext().keypadDispatcher().queueKey(engine::keys::kCenter);
        ASSERT_TRUE(gameEntered());
        const std::vector<std::string> all = paths();
        const std::vector<std::string> sent(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        EXPECT_EQ(sent, (std::vector<std::string>{"/player/create", "/player/create", "/app/match.getRankInfo"}));
    }
}

TEST_F(LoadingSceneTest, BackQuitsAtAnyTimeEvenWhileALogInRuns) {
    m_server.script("/player/create", heldAnswer(loginAnswer()));
    const engine::LogCapture log;
    startLoading();
    director().runFrames(5);
    director().getContext().keypadDispatcher().queueKey(engine::keys::kLeft);
    director().runFrames(1);
    EXPECT_TRUE(log.contains("code = 21"));
    EXPECT_FALSE(director().hasEnded());
    director().getContext().keypadDispatcher().queueKey(engine::keys::kBack);
    director().runFrames(1);
    EXPECT_TRUE(log.contains("code = 4"));
    EXPECT_TRUE(director().hasEnded());
}

TEST_F(LoadingSceneTest, ASceneThatHasGoneHearsNoAnswer) {
    m_server.script("/player/create", heldAnswer(loginAnswer()));
    const engine::LogCapture log;
    startLoading();
    // The request has to be at the server before the scene is replaced, or there would be no late
    // answer to ignore.
    ASSERT_TRUE(director().runUntil([&] { return m_server.heldCount() == 1; }, 5.0));
    director().replaceScene(engine::Scene::create());
    director().runFrames(2);
    m_server.releaseHeldAnswers();
    settle();
    EXPECT_FALSE(log.contains("m_guestLoginAPI"));
    EXPECT_FALSE(log.contains("m_getMatchAPI"));
    // The guest log-in is the one request sent: the late answer must not start the tournament
    // request that would normally follow it.
    EXPECT_EQ(m_server.requestCount(), 1u);
}

}  // namespace
