// The game scene: the first-run guide through all its steps and its saved flags, the menu's
// keys, the dialog-open flag, the sound and help items, the upgrade suggestion, the reactions to
// a Facebook log-in and a purchase, and that the scene stops listening when it goes.
#include <gtest/gtest.h>

#include <typeinfo>

#include <algorithm>
#include <ostream>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Data/CustomUtil.h"
#include "Data/DataCenter.h"
#include "Dialog/GameExitDialog.h"
#include "Dialog/MessageDialog.h"
#include "Dialog/UpgradeDialog.h"
#include "SceneTestSupport.h"
#include "Scene/GameScene/GameScene.h"
#include "Scene/GameScene/GuideCard.h"
#include "Widget/NodeBounds.h"
#include "Scene/GameScene/SlotsLayer/SlotsMachineLayer.h"
#include "Scene/GameScene/SlotsLayer/WinStage.h"
#include "Scene/LoadingScene.h"
#include "Widget/ChangeImageSprite.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/base/SettingsStore.h"
#include "engine/scene/KeypadDispatcher.h"
#include "engine/events/NotificationCenter.h"
#include "engine/graphics/ClippingNode.h"
#include "engine/graphics/SpriteFrame.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/render/OffscreenRenderer.h"

namespace {

namespace keys = engine::keys;

class GameSceneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        auto audio = std::make_unique<engine::SilentAudioEngine>();
        m_audio = audio.get();
        engine::AudioEngine::setShared(std::move(audio));
        DataCenter& data = *DataCenter::getInstance();
        data.m_playerId = "42";
        data.m_token = "tok";
        data.m_coin = 100000;
        data.m_bets = {100, 200, 500};
        data.m_classicSlotsApi = m_server.baseUrl();
        data.m_slotsOrder = {{101, ""}, {102, ""}, {103, ""}};
        GameExitDialog::s_bIsShown = false;
    }
    void TearDown() override {
        SceneTest::TearDown();
        engine::AudioEngine::setShared(nullptr);
    }
    GameScene* startGame() {
        engine::Scene* scene = GameScene::scene();
        director().runWithScene(scene);
        director().runFrames(1);
        return findInScene<GameScene>();
    }
    static void press(int key) {
        director().getContext().keypadDispatcher().queueKey(key);
        director().runFrames(1);
    }
    static void finishGuide() {
        engine::SettingsStore& store = engine::SettingsStore::shared();
        for (const char* key : GameScene::kGuideKeys) {
            store.setBool(key, true);
        }
        store.setBool(GameScene::kGuideFinishedKey, true);
    }
    static int blinkingArrow(const GameScene* game) {
        int lit = -1;
        for (int i = 0; i < 5; ++i) {
            if (game->getGuideArrow(i)->numberOfRunningActions() > 0) {
                lit = i;
            }
        }
        return lit;
    }
    // The control the guide's mask leaves bright, as the frame of its hole.
    static const engine::Node* maskHole(const GameScene* game) {
        const engine::Node* layer = game->getGuideMaskLayer();
        if (layer->getChildrenCount() != 1) {
            return nullptr;
        }
        const auto* clip = dynamic_cast<const engine::ClippingNode*>(layer->getChildren()[0]);
        return clip ? clip->getStencil() : nullptr;
    }
    static bool shows(const engine::Sprite* sprite, const char* frame) {
        return sprite->getSpriteFrame() == engine::SpriteFrameCache::shared().spriteFrameByName(frame);
    }
    engine::SilentAudioEngine* m_audio = nullptr;
};

// Every node under `node`, depth first in visit order, by type and position.
void describeTree(const engine::Node* node, std::vector<std::string>& out) {
    const engine::Vec2 at = node->getPosition();
    out.push_back(std::string(typeid(*node).name()) + " " + std::to_string(at.x) + "," + std::to_string(at.y) + " z" +
                  std::to_string(node->getZOrder()) + (node->isVisible() ? "" : " hidden"));
    for (const engine::Node* child : node->getChildren()) {
        describeTree(child, out);
    }
}

TEST_F(GameSceneTest, ABuildInPartsGivesTheSceneAWholeBuildGives) {
    GameScene* whole = GameScene::create();
    ASSERT_NE(whole, nullptr);
    ASSERT_TRUE(whole->isBuilt());
    GameScene* inParts = GameScene::createInParts();
    ASSERT_NE(inParts, nullptr);
    int calls = 0;
    while (!inParts->isBuilt() && calls < 10) {
        EXPECT_NE(inParts->getChildrenCount(), whole->getChildrenCount()) << "part " << calls + 1 << " of " << GameScene::kBuildParts;
        ASSERT_TRUE(inParts->buildNextPart());
        ++calls;
    }
    EXPECT_EQ(calls, GameScene::kBuildParts - 1);
    EXPECT_TRUE(inParts->buildNextPart()) << "a built scene has nothing more to build";
    std::vector<std::string> wholeTree, partsTree;
    describeTree(whole, wholeTree);
    describeTree(inParts, partsTree);
    EXPECT_EQ(partsTree, wholeTree);
    EXPECT_NE(inParts->getTopBar(), nullptr);
    EXPECT_NE(inParts->getMatchLayer(), nullptr);
    EXPECT_NE(inParts->getGuideCard(), nullptr);

    engine::Scene* scene = engine::Scene::create();
    scene->addChild(inParts);
    director().runWithScene(scene);
    director().runFrames(1);
    ASSERT_NE(inParts->getSlotsLayer()->m_nowSlot, nullptr) << "it enters and plays like a whole build";
    EXPECT_EQ(inParts->getSlotsLayer()->m_nowSlot->m_machineId, 101);
}

TEST_F(GameSceneTest, FreshInstallGuideTeachesTheFiveKeysInTurnAndIsSaved) {
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    SlotsMachineLayer* slots = game->getSlotsLayer();
    EXPECT_TRUE(game->getController()->isVisible());
    EXPECT_TRUE(game->getGuideMaskLayer()->isVisible());
    EXPECT_EQ(blinkingArrow(game), 0);
    ASSERT_NE(maskHole(game), nullptr);
    EXPECT_EQ(maskHole(game)->getPosition(), slots->getPrevPos());

    // Only the step's key and back act: right, up, down, centre and play/pause are ignored.
    const int index = slots->m_index;
    for (const int key : {keys::kRight, keys::kUp, keys::kDown, keys::kCenter, keys::kPlayPause}) {
        press(key);
    }
    director().runFor(0.7f);
    EXPECT_EQ(slots->m_index, index);
    EXPECT_FALSE(game->isMenuOpen());
    EXPECT_FALSE(engine::SettingsStore::shared().getBool("next_guide"));

    press(keys::kLeft);
    EXPECT_TRUE(engine::SettingsStore::shared().getBool("prev_guide"));
    director().runFor(0.9f);
    EXPECT_EQ(blinkingArrow(game), 0) << "the next step waits 1 s for the slide";
    director().runFor(0.2f);
    EXPECT_NE(slots->m_index, index);
    EXPECT_EQ(blinkingArrow(game), 1);
    EXPECT_EQ(maskHole(game)->getPosition(), slots->getNextPos());

    press(keys::kRight);
    director().runFor(0.7f);
    EXPECT_EQ(blinkingArrow(game), 2);
    EXPECT_EQ(maskHole(game)->getPosition(), slots->getBetPos());
    press(keys::kUp);
    EXPECT_EQ(blinkingArrow(game), 3);
    press(keys::kDown);
    EXPECT_EQ(blinkingArrow(game), 4);
    EXPECT_EQ(maskHole(game)->getPosition(), slots->getSpinPos());
    press(keys::kCenter);
    EXPECT_FALSE(game->getController()->isVisible());
    EXPECT_FALSE(game->getGuideMaskLayer()->isVisible());
    EXPECT_EQ(blinkingArrow(game), -1);
    EXPECT_TRUE(engine::SettingsStore::shared().getBool(GameScene::kGuideFinishedKey));

    // The steps were flushed one by one: a new run reads them from the file.
    engine::SettingsStore::shared().open(engine::SettingsStore::shared().path());
    EXPECT_EQ(GameScene::firstGuideStep(), 5);
    settle();
    director().reset();
    GameScene* again = startGame();
    EXPECT_FALSE(again->getController()->isVisible());
}

TEST_F(GameSceneTest, GuideCardSaysWhatToPressOnEachStepAndHintsAfterAWrongKey) {
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    const GuideCard* card = game->getGuideCard();
    ASSERT_NE(card, nullptr);
    const struct {
        int key;
        const char* title;
        const char* words;
        const char* hint;
    } steps[] = {
        {keys::kLeft, "Press LEFT", "for the previous machine", "Not that key: press LEFT"},
        {keys::kRight, "Press RIGHT", "for the next machine", "Not that key: press RIGHT"},
        {keys::kUp, "Press UP", "to raise your bet", "Not that key: press UP"},
        {keys::kDown, "Press DOWN", "to lower your bet", "Not that key: press DOWN"},
        {keys::kCenter, "Press OK", "to spin the reels", "Not that key: press OK (centre)"},
    };
    const engine::Size win = director().getWinSize();
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE(step);
        EXPECT_TRUE(card->isVisible());
        EXPECT_EQ(card->getTitle()->getString(), steps[step].title);
        EXPECT_EQ(card->getWords()->getString(), steps[step].words);
        // Whole on the screen, below the machine's buttons (so never over the reels) and clear of
        // the control the step unmasks.
        const engine::Rect drawn = node_bounds::drawnBounds(*card).value_or(engine::Rect());
        EXPECT_GE(drawn.minX(), 0.0f);
        EXPECT_LE(drawn.maxX(), win.width);
        EXPECT_GE(drawn.minY(), 0.0f);
        const engine::Node* hole = maskHole(game);
        ASSERT_NE(hole, nullptr);
        const engine::Rect control = node_bounds::worldRect(*hole, {{0, 0}, hole->getContentSize()});
        EXPECT_LT(drawn.maxY(), control.minY());
        const engine::Vec2 spin = game->getSlotsLayer()->getSpinPos();
        EXPECT_LT(drawn.maxY(), spin.y);

        const int wrong = steps[(step + 1) % 5].key;
        const engine::LogCapture log;
        press(wrong);
        EXPECT_TRUE(log.contains("guide: key " + std::to_string(wrong) + " waits for step " + std::to_string(step)));
        EXPECT_EQ(card->getWords()->getString(), steps[step].hint);
        EXPECT_EQ(GameScene::firstGuideStep(), step) << "a wrong key does nothing else";
        director().runFor(GuideCard::kHintSeconds + 0.1f);
        EXPECT_EQ(card->getWords()->getString(), steps[step].words);

        press(steps[step].key);
        director().runFor(1.2f);
    }
    EXPECT_FALSE(card->isVisible());
    EXPECT_EQ(GameScene::firstGuideStep(), 5);
}

// Drawn, the guide's mask dims every part of the screen to 105/255 of itself, all but the
// control its step teaches, which shows as it does without the mask.
TEST_F(GameSceneTest, GuideMaskDimsTheScreenButNotTheControlItTeaches) {
    GameScene* game = startGame();
    ASSERT_NE(game, nullptr);
    engine::Node* mask = nullptr;
    for (engine::Node* child : game->getChildren()) {
        mask = child == game->getGuideMaskLayer() ? child : mask;
    }
    ASSERT_NE(mask, nullptr);
    const SlotsMachineLayer* slots = game->getSlotsLayer();
    const engine::Size win = director().getWinSize();
    ASSERT_EQ(director().getFrameSize(), win) << "design points are frame pixels here";
    struct Place {
        const char* name;
        engine::Vec2 point;
    };
    const auto places = [&] {
        return std::vector<Place>{{"previous", slots->getPrevPos()}, {"next", slots->getNextPos()},
                                  {"bet", slots->getBetPos()},       {"spin", slots->getSpinPos()},
                                  {"top left", {12, win.height - 12}}, {"top right", {win.width - 12, win.height - 12}}};
    };
    const auto pixel = [](const engine::OffscreenRenderer& frame, const engine::Vec2& point) {
        return frame.pixelAt(static_cast<int>(point.x), static_cast<int>(point.y));
    };
    const struct {
        int key;  // the step's own, which leads to the next
        const char* taught;
    } steps[] = {{keys::kLeft, "previous"}, {keys::kRight, "next"}, {keys::kUp, "bet"}, {keys::kDown, "bet"}, {keys::kCenter, "spin"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.taught);
        engine::OffscreenRenderer guided(static_cast<int>(win.width), static_cast<int>(win.height));
        engine::OffscreenRenderer plain(static_cast<int>(win.width), static_cast<int>(win.height));
        ASSERT_TRUE(guided.isValid() && plain.isValid());
        director().drawScene(guided);
        mask->setVisible(false);
        director().drawScene(plain);
        mask->setVisible(true);
        for (const Place& place : places()) {
            SCOPED_TRACE(place.name);
            const engine::Color4B seen = pixel(guided, place.point);
            const engine::Color4B bare = pixel(plain, place.point);
            ASSERT_GT(std::max({bare.r, bare.g, bare.b}), 40) << "too dark to tell dimmed from not";
            const bool taught = std::string(place.name) == step.taught;
            for (const auto& [shown, own] : {std::pair{seen.r, bare.r}, std::pair{seen.g, bare.g}, std::pair{seen.b, bare.b}}) {
                EXPECT_NEAR(shown, taught ? own : own * 105 / 255, taught ? 0 : 2);
            }
        }
        press(step.key);
        director().runFor(1.2f);
    }
    EXPECT_FALSE(mask->isVisible());
}

TEST_F(GameSceneTest, GuideResumesAtTheFirstStepNotDone) {
    engine::SettingsStore& store = engine::SettingsStore::shared();
    // With the first two steps already saved, the guide starts at index 2, the step for the up
    // key.
    store.setBool("prev_guide", true);
    store.setBool("next_guide", true);
    GameScene* game = startGame();
    EXPECT_EQ(blinkingArrow(game), 2);
    press(keys::kLeft);
    EXPECT_EQ(blinkingArrow(game), 2) << "left is not this step's key";
}

TEST_F(GameSceneTest, MenuKeysMoveTheHighlightAndCloseItWithoutTheExitDialog) {
    finishGuide();
    GameScene* game = startGame();
    SlotsMachineLayer* slots = game->getSlotsLayer();
    press(keys::kPlayPause);
    EXPECT_TRUE(game->isMenuOpen());
    EXPECT_TRUE(game->getMenuDim()->isVisible());
    director().runFor(0.5f);
    // The open panel rests at x equal to the window's width, the closed one 300 further right.
    // Each slide gets 0.5 s to finish.
    EXPECT_FLOAT_EQ(game->getMenuPanel()->getPositionX(), director().getWinSize().width);

    struct Step {
        int key;
        int index;
    };
    // The highlight stops at both ends: up at 0 stays at 0, and the seventh down stays at 6
    // instead of going round to 0.
    const Step steps[] = {{keys::kUp, 0}, {keys::kDown, 1}, {keys::kDown, 2}, {keys::kDown, 3}, {keys::kDown, 4},
                          {keys::kDown, 5}, {keys::kDown, 6}, {keys::kDown, 6}, {keys::kUp, 5}};
    for (const Step& step : steps) {
        press(step.key);
        EXPECT_EQ(game->getMenuIndex(), step.index);
    }
    const int index = slots->m_index;
    press(keys::kLeft);
    press(keys::kRight);
    director().runFor(0.7f);
    EXPECT_EQ(slots->m_index, index) << "left and right do nothing while the menu is open";
    // The last step went up from 6 to 5, so item 5 has the highlighted picture and item 0 is back
    // to its normal one.
    EXPECT_TRUE(shows(game->getMenuItem(5), "help_highlight.png"));
    EXPECT_TRUE(shows(game->getMenuItem(0), "menu_normal.png"));

    // With the menu open, back only closes it and returns the highlight to 0. The next back, with
    // the menu closed, opens the exit dialog.
    press(keys::kBack);
    EXPECT_FALSE(game->isMenuOpen());
    EXPECT_EQ(game->getMenuIndex(), 0);
    EXPECT_EQ(findInScene<GameExitDialog>(), nullptr);
    director().runFor(0.5f);
    EXPECT_FLOAT_EQ(game->getMenuPanel()->getPositionX(), director().getWinSize().width + 300);

    press(keys::kBack);
    EXPECT_NE(findInScene<GameExitDialog>(), nullptr);
}

TEST_F(GameSceneTest, KeysWaitWhileADialogIsUp) {
    finishGuide();
    GameScene* game = startGame();
    // The flag is set by hand with no real dialog, so only the flag can be what holds the keys
    // back.
    DataCenter::getInstance()->m_dialogShowing = true;
    press(keys::kPlayPause);
    press(keys::kCenter);
    EXPECT_FALSE(game->isMenuOpen());
    EXPECT_FALSE(game->getSlotsLayer()->m_nowSlot->m_isSpinning) << "no spin under a dialog";
    DataCenter::getInstance()->m_dialogShowing = false;
    // The same key works once the flag is down, which shows that the earlier press was ignored and
    // not merely late.
    press(keys::kPlayPause);
    EXPECT_TRUE(game->isMenuOpen());
}

TEST_F(GameSceneTest, SoundItemTwiceRestoresMusicEffectsAndVolumes) {
    finishGuide();
    GameScene* game = startGame();
    DataCenter& data = *DataCenter::getInstance();
    // Opens the menu, goes down four times from item 0 to item 4 and chooses it. The second use
    // counts from 0 again, so a choice has to close the menu and reset the highlight.
    auto chooseSound = [&] {
        press(keys::kPlayPause);
        for (int i = 0; i < 4; ++i) {
            press(keys::kDown);
        }
        press(keys::kCenter);
    };
    chooseSound();
    EXPECT_FALSE(data.isMusic());
    EXPECT_FALSE(data.isSound());
    // One item governs both switches, and both volumes drop to 0 along with them.
    EXPECT_FLOAT_EQ(m_audio->effectsVolume(), 0.0f);
    EXPECT_FLOAT_EQ(m_audio->backgroundMusicVolume(), 0.0f);
    EXPECT_TRUE(shows(game->getMenuItem(4), "sound_close_normal.png"));
    // The second choice must undo all of it: both switches, both volumes and the picture.
    chooseSound();
    EXPECT_TRUE(data.isMusic());
    EXPECT_TRUE(data.isSound());
    EXPECT_FLOAT_EQ(m_audio->effectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(m_audio->backgroundMusicVolume(), 1.0f);
    EXPECT_TRUE(shows(game->getMenuItem(4), "sound_open_normal.png"));
}

TEST_F(GameSceneTest, HelpRestartsTheGuideAfterItWasFinished) {
    finishGuide();
    GameScene* game = startGame();
    EXPECT_FALSE(game->getController()->isVisible());
    press(keys::kPlayPause);
    // Five steps down from item 0 reach the help item at index 5.
    for (int i = 0; i < 5; ++i) {
        press(keys::kDown);
    }
    press(keys::kCenter);
    EXPECT_TRUE(game->getController()->isVisible());
    EXPECT_EQ(blinkingArrow(game), 0);
    // Help has to clear the finished flag as well as the steps, or the guide would stay away on
    // the next start.
    EXPECT_FALSE(engine::SettingsStore::shared().getBool(GameScene::kGuideFinishedKey));
    // Reopening reads the file again, so step 0 proves that the cleared flags were written out.
    engine::SettingsStore::shared().open(engine::SettingsStore::shared().path());
    EXPECT_EQ(GameScene::firstGuideStep(), 0) << "flushed";
}

TEST_F(GameSceneTest, NewerVersionIsSuggestedAfterTheEntrance) {
    // The two values lie on either side of the limit: 376 brings no suggestion, 377 does.
    for (const int available : {376, 377}) {
        SCOPED_TRACE(available);
        // Each round needs a new scene, so the old one is cleared away before the flags and the
        // version are set.
        settle();
        director().reset();
        finishGuide();
        DataCenter::getInstance()->m_versionAvailable = available;
        startGame();
        // The suggestion waits for the entrance: it is absent after 0.1 s and, for 377, present by
        // 0.25 s.
        director().runFor(0.1f);
        EXPECT_EQ(findInScene<UpgradeDialog>(), nullptr);
        director().runFor(0.15f);
        EXPECT_EQ(findInScene<UpgradeDialog>() != nullptr, available == 377);
    }
}

// The tune the recording engine plays, and whether it is heard: what the player notices.
struct Heard {
    std::string music;
    bool playing;
    float volume;
};

bool operator==(const Heard& a, const Heard& b) {
    return a.music == b.music && a.playing == b.playing && a.volume == b.volume;
}

void PrintTo(const Heard& heard, std::ostream* out) {
    *out << "\"" << heard.music << "\" " << (heard.playing ? "playing" : "silent") << " at " << heard.volume;
}

// Keys over a big win's celebration close it and do what they do without one.
TEST_F(GameSceneTest, RemoteKeysOverABigWinsCelebrationCloseItAndDoWhatTheyAlwaysDid) {
    finishGuide();
    const char* bigWin = R"({"status":"ok","result":{"account":{"credits":102400},"win_type":{"BIG_WIN":2500},)"
                         R"("data":[{"matrix":[[1,1,1],[1,1,1],[1,1,1]],"total_win":2500,"win":2500,)"
                         R"("combinations":[{"winLine":[1,1,1],"lineChoose":[1,1,1],"win":2500}]}]}})";
    m_server.script("/app/lanternaDiamond.spin", {200, bigWin});
    GameScene* game = startGame();
    SlotsMachineLayer* slots = game->getSlotsLayer();
    BasicSlots* machine = slots->m_nowSlot;
    const auto spinToTheCelebration = [&] {
        press(keys::kCenter);
        ASSERT_TRUE(director().runUntil([machine] { return !machine->m_isSpinning; }, 5.0));
        ASSERT_NE(machine->m_winStage->celebration(), nullptr);
        EXPECT_TRUE(machine->m_winStage->celebration()->isCounting());
    };
    spinToTheCelebration();
    // Centre spins again at once; the celebration fades as the reels start. Only spins are
    // counted: the scene polls the standings and the notices on its own clock meanwhile.
    const auto spinRequests = [this] {
        const std::vector<RecordedRequest> requests = m_server.requests();
        return std::count_if(requests.begin(), requests.end(), [](const RecordedRequest& request) {
            return request.path.find(".spin") != std::string::npos;
        });
    };
    const auto spins = spinRequests();
    press(keys::kCenter);
    EXPECT_TRUE(machine->m_isSpinning);
    EXPECT_TRUE(machine->m_winStage->celebration()->isClosing());
    ASSERT_TRUE(director().runUntil([machine] { return !machine->m_isSpinning; }, 5.0));
    EXPECT_EQ(spinRequests(), spins + 1);

    // Back opens the exit dialog over it; the dialog's keys leave the celebration alone.
    ASSERT_NE(machine->m_winStage->celebration(), nullptr);
    press(keys::kBack);
    ASSERT_NE(findInScene<GameExitDialog>(), nullptr);
    press(keys::kBack);
    director().runFor(0.5f);
    ASSERT_FALSE(DataCenter::getInstance()->m_dialogShowing);
    EXPECT_FALSE(machine->m_winStage->celebration()->isClosing());

    // Right changes the machine as ever.
    press(keys::kRight);
    EXPECT_TRUE(machine->m_winStage->celebration()->isClosing());
    EXPECT_TRUE(machine->m_isSwapLocked);
}

// A machine's exit stops the tune; a swap is no exit of the game, so the tune must play on, from
// the guide's first step (a machine change) to the dialogs on top of the scene.
TEST_F(GameSceneTest, MusicPlaysOnOverTheGuideThreeMachineChangesAndADialog) {
    const auto heard = [this] {
        return Heard{m_audio->music(), m_audio->isBackgroundMusicPlaying(), m_audio->backgroundMusicVolume()};
    };
    const Heard tune{"sound/bgm.mp3", true, 1.0f};
    // The guide's last step spins on the first machine: a losing answer.
    m_server.script("/app/lanternaDiamond.spin",
                    {200, R"({"status":"ok","result":{"account":{"credits":99900},)"
                          R"("data":[{"matrix":[[1,2,3],[2,3,1],[3,1,2]]}]}})"});
    GameScene* game = startGame();
    SlotsMachineLayer* slots = game->getSlotsLayer();
    director().runFor(0.5f);
    EXPECT_EQ(heard(), tune);

    const int first = slots->m_index;
    struct Step {
        const char* name;
        int key;
    };
    // The guide's five keys (left and right change machines), then one more change and a dialog.
    for (const Step& step : {Step{"guide: previous machine", keys::kLeft}, Step{"guide: next machine", keys::kRight},
                             Step{"guide: bet up", keys::kUp}, Step{"guide: bet down", keys::kDown},
                             Step{"guide: spin", keys::kCenter}, Step{"previous machine", keys::kLeft},
                             Step{"exit dialog", keys::kBack}, Step{"exit dialog closed", keys::kBack}}) {
        SCOPED_TRACE(step.name);
        press(step.key);
        director().runFor(1.5f);
        ASSERT_TRUE(director().runUntil([slots] { return !slots->m_nowSlot->m_isSpinning; }, 5.0));
        EXPECT_EQ(heard(), tune);
    }
    EXPECT_TRUE(engine::SettingsStore::shared().getBool(GameScene::kGuideFinishedKey));
    EXPECT_NE(slots->m_index, first) << "three machine changes ended on another machine";
    EXPECT_EQ(findInScene<GameExitDialog>(), nullptr);

    // Where the machine does stop the tune, leaving with its scene, the next game scene starts it.
    CustomUtil::replaceScene(GameScene::scene());
    director().runFor(2.0f);
    EXPECT_EQ(heard(), tune);
}

TEST_F(GameSceneTest, SoundSwitchedOffInTheMenuStaysOffOverMachineChangesAndANewScene) {
    finishGuide();
    startGame();
    director().runFor(0.5f);
    press(keys::kPlayPause);
    for (int i = 0; i < 4; ++i) {
        press(keys::kDown);
    }
    press(keys::kCenter);
    ASSERT_FALSE(DataCenter::getInstance()->isSound());
    const std::size_t effectsBefore = m_audio->playedEffects().size();
    for (const int key : {keys::kLeft, keys::kRight, keys::kLeft}) {
        press(key);
        director().runFor(1.5f);
        EXPECT_FLOAT_EQ(m_audio->backgroundMusicVolume(), 0.0f);
    }
    CustomUtil::replaceScene(GameScene::scene());
    director().runFor(2.5f);
    EXPECT_EQ(m_audio->music(), "sound/bgm.mp3");
    EXPECT_FLOAT_EQ(m_audio->backgroundMusicVolume(), 0.0f);
    EXPECT_EQ(m_audio->playedEffects().size(), effectsBefore) << "no click, no slide sound";
}

TEST_F(GameSceneTest, FacebookLogInGoesBackToLogInAndAPurchaseRefreshesTheAccount) {
    finishGuide();
    const engine::LogCapture log;
    startGame();
    int updates = 0;
    int changes = 0;
    engine::NotificationCenter& center = engine::NotificationCenter::shared();
    engine::Scene* listener = engine::Scene::create();
    center.addObserver(listener, "updateAccount", [&](engine::Ref*) { ++updates; });
    center.addObserver(listener, "creditChange", [&](engine::Ref*) { changes += updates; });
    center.postNotification("PAYMENT");
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(changes, 1) << "creditChange follows updateAccount";
    // The thanks come in a dialog of the game's own look, which the remote's centre closes.
    director().runFrames(20);
    MessageDialog* thanks = findInScene<MessageDialog>();
    ASSERT_NE(thanks, nullptr);
    press(keys::kCenter);
    EXPECT_TRUE(thanks->isDismissing());
    director().runFrames(20);

    center.postNotification("FACEBOOK_LOGIN_FAILED");
    EXPECT_TRUE(log.contains("fbloginFailed"));
    center.postNotification("FACEBOOK_LOGIN_SUCCESS");
    EXPECT_TRUE(log.contains("fbloginSucceed"));
    EXPECT_TRUE(DataCenter::getInstance()->isFacebookUser());
    ASSERT_TRUE(director().runUntil([] { return findInScene<LoadingScene>() != nullptr; }, 5.0));
    center.removeAllObservers(listener);

    // The game scene has gone: a purchase no longer reaches it.
    director().runFor(1.0f);
    const std::size_t before = log.count("fbloginFailed");
    center.postNotification("FACEBOOK_LOGIN_FAILED");
    EXPECT_EQ(log.count("fbloginFailed"), before);
}

}  // namespace
