// The mouse through the window as a player moves and clicks it (SDL events on the dummy video
// driver, translated by the window into hovers and touches): every control kind lights under the
// pointer and shows pressed while held, and acts when clicked; the side menu's items take its
// focus and run; a dialog's focus frame follows the pointer until the remote takes over; store
// rows and cups take the focus; while the guide runs its darkening lets no click through except
// on the control its step points at or that key on the card's remote, which do the step.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Data/DataCenter.h"
#include "Network/MatchCenter.h"
#include "Dialog/AboutUsDialog.h"
#include "Dialog/DailyBonusDialog.h"
#include "Dialog/GameExitDialog.h"
#include "Dialog/StoreDialog.h"
#include "Dialog/UpgradeDialog.h"
#include "SceneTestSupport.h"
#include "Scene/GameScene/GameScene.h"
#include "Scene/GameScene/MatchLayer.h"
#include "Scene/GameScene/SideMenuPointer.h"
#include "Scene/GameScene/SlotsLayer/BasicSlots.h"
#include "Scene/GameScene/SlotsLayer/BetRangeView.h"
#include "Scene/GameScene/SlotsLayer/SlotsMachineLayer.h"
#include "Scene/GameScene/TopBar.h"
#include "Widget/ChangeImageSprite.h"
#include "Widget/GGButton.h"
#include "Widget/NodeBounds.h"
#include "Widget/NumberLabel.h"
#include "engine/base/SettingsStore.h"
#include "engine/platform/Window.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/KeypadDispatcher.h"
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
        // Standings at hand: the tournament panel shows its tabs.
        MatchCenter::getInstance()->m_receivedTime = 1'700'000'000'000;
        director().runWithScene(GameScene::scene());
        play(0.5f);
        return findInScene<GameScene>();
    }
    static void pushButton(Uint32 type, const engine::Vec2& point) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = static_cast<int>(point.x);
        event.button.y = 640 - static_cast<int>(point.y);
        SDL_PushEvent(&event);
    }
    // The mouse moving to a design point, `held` with the left button down.
    static void pushMotion(const engine::Vec2& point, bool held) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.state = held ? SDL_BUTTON_LMASK : 0;
        event.motion.x = static_cast<int>(point.x);
        event.motion.y = 640 - static_cast<int>(point.y);
        SDL_PushEvent(&event);
    }
    static void pushKey(SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }
    // Hands what the window holds to the game, as the shell does, and plays one frame.
    void deliver() {
        engine::EngineContext& context = director().getContext();
        m_window->pollEvents([&context](int key) { context.keypadDispatcher().queueKey(key); },
                             [&context](engine::TouchPhase phase, const engine::Vec2& framePoint) {
                                 context.touchDispatcher().queueTouch(phase, framePoint);
                             },
                             [&context](const std::optional<engine::Vec2>& framePoint) {
                                 framePoint ? context.hoverDispatcher().queueHover(*framePoint)
                                            : context.hoverDispatcher().queueLeave();
                             });
        play(1.0f / 60.0f);
    }
    // A press and a release of the left button at a design point.
    void click(const engine::Vec2& point) {
        pushButton(SDL_MOUSEBUTTONDOWN, point);
        pushButton(SDL_MOUSEBUTTONUP, point);
        deliver();
    }
    void hover(const engine::Vec2& point) {
        pushMotion(point, false);
        deliver();
    }
    void press(const engine::Vec2& point) {
        pushButton(SDL_MOUSEBUTTONDOWN, point);
        deliver();
    }
    // Drags the held button to `point` and lets go there.
    void releaseAt(const engine::Vec2& point) {
        pushMotion(point, true);
        pushButton(SDL_MOUSEBUTTONUP, point);
        deliver();
    }
    void key(SDL_Keycode code) {
        pushKey(code);
        deliver();
    }
    // Mean brightness (r + g + b) of the frame inside `node`'s box, drawn as it stands.
    static double brightnessOf(const engine::Node& node) {
        engine::OffscreenRenderer renderer(960, 640);
        director().drawScene(renderer);
        const engine::Rect box = node_bounds::worldRect(node, {0, 0, node.getContentSize().width, node.getContentSize().height});
        double sum = 0;
        int pixels = 0;
        for (int y = static_cast<int>(box.minY()) + 2; y < static_cast<int>(box.maxY()) - 2; ++y) {
            for (int x = static_cast<int>(box.minX()) + 2; x < static_cast<int>(box.maxX()) - 2; ++x) {
                const engine::Color4B pixel = renderer.pixelAt(x, y);
                sum += pixel.r + pixel.g + pixel.b;
                ++pixels;
            }
        }
        return pixels > 0 ? sum / pixels : 0;
    }
    void writeShot(const std::string& name) const {
        engine::OffscreenRenderer renderer(960, 640);
        director().drawScene(renderer);
        const std::filesystem::path folder = std::filesystem::current_path() / "shots";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(renderer.savePng((folder / (name + ".png")).string()));
    }
    // The store with two packages, on a scene of its own.
    StoreDialog* showStore() {
        DataCenter::getInstance()->m_payInfos = {{"coins.small", 2000, 0, "1.99", ""},
                                                 {"coins.big", 40000, 200000, "39.99", "value"}};
        director().runWithScene(engine::Scene::create());
        StoreDialog* store = StoreDialog::create();
        if (store) {
            store->show();
            play(0.5f);
        }
        return store;
    }
    static engine::Node* findByTag(engine::Node* root, int tag) {
        for (engine::Node* child : root->getChildren()) {
            if (child->getTag() == tag) {
                return child;
            }
            if (engine::Node* found = findByTag(child, tag)) {
                return found;
            }
        }
        return nullptr;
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
    StoreDialog* store = showStore();
    ASSERT_NE(store, nullptr);
    // The second row from the top: the first package is at the bottom.
    click(centreOf(*store->getRows()[1]));
    EXPECT_TRUE(m_log.contains("payid=coins.small"));
    EXPECT_EQ(store->getFocusIndex(), 1);
    EXPECT_TRUE(store->isDismissing());
}

TEST_F(PointerClicksTest, EveryButtonLightsUnderTheMouseShowsPressedWhileHeldAndLetGoBesideDoesNothing) {
    GameScene* game = startGame(true);
    ASSERT_NE(game, nullptr);
    BasicSlots* machine = game->getSlotsLayer()->m_nowSlot;
    ASSERT_NE(machine, nullptr);
    const struct {
        const char* name;
        GGButton* button;
    } buttons[] = {
        {"top bar menu", game->getTopBar()->getMenuButton()},
        {"spin", machine->m_spinBtn},
        {"previous machine", machine->m_prevBtn},
        {"next machine", machine->m_nextBtn},
        {"bet list", machine->m_betOpenBtn},
        {"tournament top tab", game->getMatchLayer()->getTopButton()},
    };
    const int machineIndex = game->getSlotsLayer()->m_index;
    for (const auto& each : buttons) {
        ASSERT_NE(each.button, nullptr) << each.name;
        const engine::Vec2 centre = centreOf(*each.button);
        hover({480, 5});
        ASSERT_FALSE(each.button->isHovered()) << each.name;
        const double normal = brightnessOf(*each.button);

        hover(centre);
        EXPECT_TRUE(each.button->isHovered()) << each.name;
        EXPECT_EQ(each.button->getState(), engine::ControlState::Hovered) << each.name;
        const double lit = brightnessOf(*each.button);
        EXPECT_GT(lit, normal * 1.1) << each.name << ": the hover shows no light";

        // Pressed, a button shows its pushed picture or, without one, darkens.
        press(centre);
        EXPECT_EQ(each.button->getState(), engine::ControlState::Highlighted) << each.name;
        const double pressed = brightnessOf(*each.button);
        EXPECT_GT(std::abs(pressed - normal), normal * 0.05) << each.name << ": the press shows nothing";
        EXPECT_GT(std::abs(pressed - lit), lit * 0.05) << each.name << ": the press looks like the hover";

        releaseAt({480, 5});
        EXPECT_EQ(each.button->getState(), engine::ControlState::Normal) << each.name;
    }
    EXPECT_FALSE(game->isMenuOpen());
    EXPECT_FALSE(machine->m_isSpinning);
    EXPECT_EQ(game->getSlotsLayer()->m_index, machineIndex);
    EXPECT_FALSE(machine->m_betRangeView->isVisible());
}

TEST_F(PointerClicksTest, AClickOnEachControlKindDoesWhatItsKeyDoes) {
    GameScene* game = startGame(true);
    ASSERT_NE(game, nullptr);
    SlotsMachineLayer* slots = game->getSlotsLayer();
    const int first = slots->m_index;
    const struct {
        const char* name;
        std::function<engine::Vec2()> where;
        std::function<bool()> acted;
    } controls[] = {
        {"next machine", [slots] { return centreOf(*slots->m_nowSlot->m_nextBtn); }, [slots, first] { return slots->m_index != first; }},
        {"previous machine", [slots] { return centreOf(*slots->m_nowSlot->m_prevBtn); }, [slots, first] { return slots->m_index == first; }},
        {"tournament top tab", [game] { return centreOf(*game->getMatchLayer()->getTopButton()); },
         [game] { return !game->getMatchLayer()->getTopButton()->isEnabled() && game->getMatchLayer()->getRankButton()->isEnabled(); }},
        {"tournament rank tab", [game] { return centreOf(*game->getMatchLayer()->getRankButton()); },
         [game] { return !game->getMatchLayer()->getRankButton()->isEnabled(); }},
        {"bet list", [slots] { return centreOf(*slots->m_nowSlot->m_betOpenBtn); },
         [slots] { return slots->m_nowSlot->m_betRangeView->isVisible(); }},
    };
    for (const auto& control : controls) {
        click(control.where());
        play(1.5f);
        EXPECT_TRUE(control.acted()) << control.name;
    }
}

TEST_F(PointerClicksTest, TheAutoButtonLightsUnderTheMouseAndAClickStopsAutoSpin) {
    GameScene* game = startGame(true);
    ASSERT_NE(game, nullptr);
    BasicSlots* machine = game->getSlotsLayer()->m_nowSlot;
    game->getSlotsLayer()->showAutoSpin();
    machine->m_autoSpin = 1;
    ASSERT_TRUE(machine->m_autoSpinBtn->isVisible());
    hover(centreOf(*machine->m_autoSpinBtn));
    EXPECT_TRUE(machine->m_autoSpinBtn->isHovered());
    click(centreOf(*machine->m_autoSpinBtn));
    EXPECT_EQ(machine->m_autoSpin, 0);
    EXPECT_TRUE(machine->m_spinBtn->isVisible());
}

TEST_F(PointerClicksTest, TheBetListsRowsLightUnderTheMouseAndAClickChoosesTheBet) {
    GameScene* game = startGame(true);
    ASSERT_NE(game, nullptr);
    BasicSlots* machine = game->getSlotsLayer()->m_nowSlot;
    click(centreOf(*machine->m_betOpenBtn));
    play(0.5f);
    auto* row = dynamic_cast<GGButton*>(findByTag(machine->m_betRangeView, BetRangeView::kFirstRowTag + 2));
    ASSERT_NE(row, nullptr);
    const NumberLabel* amount = nullptr;
    for (const engine::Node* child : row->getChildren()) {
        amount = amount ? amount : dynamic_cast<const NumberLabel*>(child);
    }
    ASSERT_NE(amount, nullptr);
    const engine::Color3B before = amount->getColor();
    hover(centreOf(*row));
    EXPECT_TRUE(row->isHovered());
    EXPECT_NE(amount->getColor(), before);
    hover({480, 600});
    EXPECT_EQ(amount->getColor(), before);
    click(centreOf(*row));
    play(1.0f);
    EXPECT_EQ(machine->getBet(), 500);
}

TEST_F(PointerClicksTest, TheSideMenusItemsTakeItsFocusUnderTheMouseAndRunWhenClicked) {
    GameScene* game = startGame(true);
    ASSERT_NE(game, nullptr);
    const auto openMenu = [&] {
        click(centreOf(*game->getTopBar()->getMenuButton()));
        play(GameScene::kMenuMoveSeconds + 0.1f);
        ASSERT_TRUE(game->isMenuOpen());
    };
    openMenu();
    for (int item = GameScene::kMenuItems - 1; item >= 0; --item) {
        hover(centreOf(*game->getMenuItem(item)));
        EXPECT_EQ(game->getMenuIndex(), item);
    }
    // Held, the item shows dimmed; dragged away and let go beside the menu, it closes the menu.
    press(centreOf(*game->getMenuItem(2)));
    EXPECT_EQ(game->getMenuPointer()->getPressedItem(), 2);
    EXPECT_EQ(game->getMenuItem(2)->getColor(), GGButton::kDimmedTint);
    releaseAt({300, 320});
    EXPECT_EQ(game->getMenuItem(2)->getColor(), engine::colors::white);
    EXPECT_FALSE(game->isMenuOpen());
    EXPECT_FALSE(m_log.contains("collect"));

    DataCenter& data = *DataCenter::getInstance();
    const bool music = data.isMusic();
    const struct {
        int item;
        const char* name;
        std::function<bool()> ran;
    } items[] = {
        {4, "sound", [&] { return data.isMusic() != music; }},
        {5, "help", [] { return GameScene::firstGuideStep() == 0; }},
        {6, "about", [] { return findInScene<AboutUsDialog>() != nullptr; }},
        {1, "store", [] { return findInScene<StoreDialog>() != nullptr; }},
    };
    for (const auto& each : items) {
        openMenu();
        click(centreOf(*game->getMenuItem(each.item)));
        EXPECT_TRUE(each.ran()) << each.name;
        EXPECT_FALSE(game->isMenuOpen()) << each.name;
        if (auto* dialog = findInScene<Dialog>()) {
            dialog->dismiss();
        }
        play(1.0f);
        for (const char* step : GameScene::kGuideKeys) {
            engine::SettingsStore::shared().setBool(step, true);
        }
        engine::SettingsStore::shared().setBool(GameScene::kGuideFinishedKey, true);
        game->checkGuide();
    }
}

TEST_F(PointerClicksTest, ADialogsFocusFrameFollowsTheMouseUntilTheRemoteTakesOver) {
    engine::Scene* scene = engine::Scene::create();
    director().runWithScene(scene);
    const struct {
        const char* name;
        std::function<Dialog*()> open;
    } dialogs[] = {
        {"exit", []() -> Dialog* { return GameExitDialog::create(); }},
        {"suggested update", []() -> Dialog* { return UpgradeDialog::createSuggest("A new version is available."); }},
    };
    for (const auto& each : dialogs) {
        Dialog* dialog = each.open();
        ASSERT_NE(dialog, nullptr) << each.name;
        dialog->show();
        play(0.5f);
        const ButtonFocus& focus = dialog->getButtonFocus();
        ASSERT_EQ(focus.getFocusedIndex(), 1) << each.name;
        key(SDLK_LEFT);
        GGButton* left = focus.getFocusedButton();
        key(SDLK_RIGHT);
        GGButton* right = focus.getFocusedButton();
        ASSERT_NE(left, right) << each.name;

        hover(centreOf(*left));
        EXPECT_EQ(focus.getFocusedIndex(), 0) << each.name;
        EXPECT_TRUE(left->isHovered()) << each.name;
        EXPECT_EQ(centreOf(*focus.getFrame()), centreOf(*left)) << each.name << ": the frame stayed behind";
        // The remote takes over: the light under the mouse goes, the frame moves on.
        key(SDLK_RIGHT);
        EXPECT_FALSE(left->isHovered()) << each.name;
        EXPECT_EQ(focus.getFocusedIndex(), 1) << each.name;
        EXPECT_EQ(centreOf(*focus.getFrame()), centreOf(*right)) << each.name;
        // A click presses the button under the mouse, and the frame is on it.
        click(centreOf(*left));
        EXPECT_EQ(focus.getFocusedIndex(), 0) << each.name;
        EXPECT_TRUE(dialog->isDismissing()) << each.name;
        play(1.0f);
    }
}

TEST_F(PointerClicksTest, StoreRowsAndDailyCupsTakeTheFocusUnderTheMouse) {
    StoreDialog* store = showStore();
    ASSERT_NE(store, nullptr);
    hover(centreOf(*store->getRows()[1]));
    EXPECT_EQ(store->getFocusIndex(), 1);
    hover(centreOf(*store->getRows()[0]));
    EXPECT_EQ(store->getFocusIndex(), 0);
    EXPECT_FALSE(m_log.contains("payid="));
    store->dismiss();
    play(1.0f);

    DataCenter& data = *DataCenter::getInstance();
    data.m_dayLevel = 4;
    data.m_dayNextBonusCnt = 5;
    data.m_dayBonus = {100, 200, 300};
    data.m_dayMissBonus = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    DailyBonusDialog* cups = DailyBonusDialog::create();
    ASSERT_NE(cups, nullptr);
    cups->show();
    play(0.5f);
    for (const int index : {0, 7, 14}) {
        hover(centreOf(*cups->getCups()[static_cast<std::size_t>(index)]));
        EXPECT_EQ(cups->getFocusedCupIndex(), index);
    }
}

TEST_F(PointerClicksTest, WhileTheGuideRunsAClickOnTheControlItPointsAtDoesTheStep) {
    GameScene* game = startGame(false);
    ASSERT_NE(game, nullptr);
    SlotsMachineLayer* slots = game->getSlotsLayer();
    ASSERT_EQ(GameScene::firstGuideStep(), 0);
    GGButton* previous = slots->m_nowSlot->m_prevBtn;
    // The pointer lights the control in the opening only.
    hover(centreOf(*previous));
    EXPECT_TRUE(previous->isHovered());
    hover(slots->getSpinPos());
    EXPECT_FALSE(slots->m_nowSlot->m_spinBtn->isHovered());
    EXPECT_EQ(director().getContext().hoverDispatcher().getHoverOwner(), game->getGuideMaskLayer());

    const int first = slots->m_index;
    click(centreOf(*previous));
    EXPECT_EQ(GameScene::firstGuideStep(), 1);
    play(1.5f);
    EXPECT_NE(slots->m_index, first);
    // The key lit on the card's picture of the remote does the step too.
    click(centreOf(*game->getGuideArrow(1)));
    EXPECT_EQ(GameScene::firstGuideStep(), 2);
    play(1.0f);
    // Anywhere else the click goes nowhere.
    click(centreOf(*game->getGuideArrow(4)));
    click(slots->getSpinPos());
    EXPECT_EQ(GameScene::firstGuideStep(), 2);
    EXPECT_FALSE(slots->m_nowSlot->m_isSpinning);
}

}  // namespace
