// The one screen of play: the machine selector, the top bar and the tournament panel; the hub of
// the remote control (machine actions, or moves in the side menu), the first-run guide that
// teaches the five keys, the exit, store, about, upgrade and daily-bonus dialogs, and the
// reactions to a Facebook log-in and to purchases.
#pragma once

#include <string>
#include <vector>

#include "Widget/TouchShield.h"
#include "engine/graphics/ColorLayer.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Scene;
}  // namespace engine
class ChangeImageSprite;
class GuideCard;
class MatchLayer;
class SideMenuPointer;
class SlotsMachineLayer;
class TopBar;

class GameScene : public engine::Layer {
public:
    static constexpr int kMenuItems = 7;
    static constexpr float kMenuMoveSeconds = 0.5f;
    static constexpr int kMaskSpriteTag = 111;
    // Between the screen's edges, the top bar and the pieces fitted under it.
    static constexpr float kFitMargin = 6.0f;
    // The saved steps of the guide, in the order it teaches them.
    static constexpr const char* kGuideKeys[5] = {"prev_guide", "next_guide", "bet_add_guide", "bet_reduce_guide",
                                                  "spin_guide"};
    static constexpr const char* kGuideFinishedKey = "guide_finished";

    // The build's parts, each small enough for a frame of its own.
    static constexpr int kBuildParts = 4;
    struct InParts {};

    static engine::Scene* scene();
    static GameScene* create();
    // Made with its first part built; buildNextPart() adds the others, one a call, so that a
    // build can be spread over frames. It enters a scene only once built.
    static GameScene* createInParts();
    bool init() override;
    bool init(InParts);
    // False when a part could not be made (the scene cannot be used then).
    bool buildNextPart();
    bool isBuilt() const { return m_builtParts == kBuildParts; }

    void keypadPress(int keyCode) override;
    // The machine selector builds its machine as it enters; then the pieces are fitted.
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void showBonusDialog();
    void checkGuide();
    void prevAnim();
    void nextAnim();
    void betAddAnim();
    void betReduceAnim();
    void spinAnim();
    void showPrevMask();
    void showNextMask();
    void showBetMask();
    void showSpinMask();

    void chooseMenu();
    void showMenu();
    void dismissMenu();

    void fbloginSucceed();
    void fbloginFailed();
    void updateAccount();

    // The first step not done yet (0-4), or 5 when the guide is over.
    static int firstGuideStep();

    SlotsMachineLayer* getSlotsLayer() const { return m_slotsLayer; }
    TopBar* getTopBar() const { return m_topBar; }
    MatchLayer* getMatchLayer() const { return m_matchLayer; }
    bool isMenuOpen() const { return m_menuOpen; }
    int getMenuIndex() const { return m_menuIndex; }
    const engine::Sprite* getMenuItem(int index) const { return m_menuItems[index]; }
    const engine::Node* getMenuPanel() const { return m_menuPanel; }
    const engine::Node* getMenuDim() const { return m_menuDim; }
    const SideMenuPointer* getMenuPointer() const { return m_menuPointer; }
    const engine::Node* getController() const { return m_controller; }
    const TouchShield* getGuideMaskLayer() const { return m_guideMaskLayer; }
    const GuideCard* getGuideCard() const { return m_guideCard; }
    // Prev, next, bet add, bet reduce, spin.
    const ChangeImageSprite* getGuideArrow(int step) const { return m_arrows[step]; }

private:
    bool buildMachineArea();
    bool buildTopBar();
    bool buildTournamentAndMenu();
    bool buildGuide();
    void runMenuItem(int index);
    // Runs the item and closes the menu, as centre does on the focused item.
    void activateMenuItem(int index);
    void focusMenuItem(int index);
    void closeMenu();
    void toggleSound();
    void restartGuide();
    void saveGuideStep(int step);
    void blinkOnly(int step);
    void showMask(const char* frame, const engine::Vec2& position);
    void fitUnderTopBar();
    void toggleMenu();
    void placeGuideCard();
    void moveTo(engine::Node* node, const engine::Vec2& position);
    std::string menuFrame(int index, bool highlighted) const;

    int m_builtParts = 0;
    SlotsMachineLayer* m_slotsLayer = nullptr;
    // Holds the tournament panel in the 960 x 640 design area, centred on the screen.
    engine::Layer* m_panel = nullptr;
    std::vector<engine::Sprite*> m_menuItems;
    bool m_menuOpen = false;
    int m_menuIndex = 0;
    engine::ColorLayer* m_menuPanel = nullptr;
    engine::Sprite* m_paytable = nullptr;
    engine::Label* m_userIdCaption = nullptr;
    engine::Label* m_userId = nullptr;
    engine::Label* m_versionCaption = nullptr;
    engine::Label* m_version = nullptr;
    engine::ColorLayer* m_menuDim = nullptr;
    SideMenuPointer* m_menuPointer = nullptr;
    TopBar* m_topBar = nullptr;
    MatchLayer* m_matchLayer = nullptr;
    engine::Sprite* m_controller = nullptr;
    ChangeImageSprite* m_arrows[5] = {};
    TouchShield* m_guideMaskLayer = nullptr;
    GuideCard* m_guideCard = nullptr;
    // Where the machine stands: right of the tournament panel, under the top bar.
    engine::Rect m_machineArea;
};
