// Clicks through the window as a player's mouse makes them (SDL events on the dummy video
// driver, translated by the window into touches): the top bar's menu button opens and closes
// the side menu, a store row buys its package, and while the guide runs its darkening lets no
// click through to the spin button or the menu button.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "Data/DataCenter.h"
#include "Dialog/StoreDialog.h"
#include "SceneTestSupport.h"
#include "Scene/GameScene/GameScene.h"
#include "Scene/GameScene/SlotsLayer/BasicSlots.h"
#include "Scene/GameScene/SlotsLayer/SlotsMachineLayer.h"
#include "Scene/GameScene/TopBar.h"
#include "Widget/GGButton.h"
#include "Widget/NodeBounds.h"
#include "engine/base/SettingsStore.h"
#include "engine/platform/Window.h"
#include "engine/scene/Scene.h"

namespace {

class PointerClicksTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        DataCenter& data = *DataCenter::getInstance();
        data.m_playerId = "42";
        data.m_token = "tok";
        data.m_coin = 100000;
        data.m_bets = {100, 200, 500};
        data.m_classicSlotsApi = m_server.baseUrl();
        data.m_slotsOrder = {{101, ""}, {102, ""}};
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The window is the frame and the frame the design area: window pixels are design points.
        m_window = engine::Window::open({.title = "clicks", .width = 960, .height = 640, .fullscreen = false, .vsync = false});
        if (!m_window) {
            GTEST_SKIP() << "no dummy video driver";
        }
    }
    void TearDown() override {
        m_window.reset();
        SceneTest::TearDown();
    }
    GameScene* startGame(bool guideDone) {
        engine::SettingsStore& store = engine::SettingsStore::shared();
        for (const char* key : GameScene::kGuideKeys) {
            store.setBool(key, guideDone);
        }
        store.setBool(GameScene::kGuideFinishedKey, guideDone);
        director().runWithScene(GameScene::scene());
        play(0.5f);
        return findInScene<GameScene>();
    }
    // A press and a release of the left button at a design point, delivered as the shell does.
    void click(const engine::Vec2& point) {
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = static_cast<int>(point.x);
            event.button.y = 640 - static_cast<int>(point.y);
            SDL_PushEvent(&event);
        }
        engine::TouchDispatcher& touches = director().getContext().touchDispatcher();
        m_window->pollEvents({}, [&touches](engine::TouchPhase phase, const engine::Vec2& framePoint) {
            touches.queueTouch(phase, framePoint);
        });
        play(1.0f / 60.0f);
    }
    static engine::Vec2 centreOf(const engine::Node& node) {
        const engine::Rect r = node_bounds::worldRect(node, {0, 0, node.getContentSize().width, node.getContentSize().height});
        return {(r.minX() + r.maxX()) / 2, (r.minY() + r.maxY()) / 2};
    }

    std::unique_ptr<engine::Window> m_window;
    const engine::LogCapture m_log;
};

TEST_F(PointerClicksTest, TheTopBarsMenuButtonOpensAndClosesTheSideMenu) {
    GameScene* game = startGame(true);
    ASSERT_NE(game, nullptr);
    const engine::Vec2 menu = centreOf(*game->getTopBar()->getMenuButton());
    click(menu);
    EXPECT_TRUE(game->isMenuOpen());
    play(0.6f);
    click(menu);
    EXPECT_FALSE(game->isMenuOpen());
}

TEST_F(PointerClicksTest, WhileTheGuideRunsItsDarkeningTakesEveryClick) {
    GameScene* game = startGame(false);
    ASSERT_NE(game, nullptr);
    const auto* machine = game->getSlotsLayer()->m_nowSlot;
    ASSERT_NE(machine, nullptr);
    click(game->getSlotsLayer()->getSpinPos());
    click(centreOf(*game->getTopBar()->getMenuButton()));
    EXPECT_FALSE(machine->m_isSpinning);
    EXPECT_FALSE(game->isMenuOpen());
    EXPECT_FALSE(m_log.contains("spinCount="));
}

TEST_F(PointerClicksTest, AClickOnAStoreRowBuysItsPackage) {
    DataCenter& data = *DataCenter::getInstance();
    data.m_payInfos = {{"coins.small", 2000, 0, "1.99", ""}, {"coins.big", 40000, 200000, "39.99", "value"}};
    engine::Scene* scene = engine::Scene::create();
    director().runWithScene(scene);
    StoreDialog* store = StoreDialog::create();
    ASSERT_NE(store, nullptr);
    store->show();
    play(0.5f);
    // The second row from the top: the first package is at the bottom.
    click(centreOf(*store->getRows()[1]));
    EXPECT_TRUE(m_log.contains("payid=coins.small"));
    EXPECT_EQ(store->getFocusIndex(), 1);
    EXPECT_TRUE(store->isDismissing());
}

}  // namespace
