#include "Scene/GameScene/GameScene.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "Data/BuildConstants.h"
#include "Data/DataCenter.h"
#include "Data/CustomUtil.h"
#include "Dialog/AboutUsDialog.h"
#include "Dialog/DailyBonusDialog.h"
#include "Dialog/GameExitDialog.h"
#include "Dialog/MessageDialog.h"
#include "Dialog/StoreDialog.h"
#include "Dialog/UpgradeDialog.h"
#include "Network/PurchaseCredit.h"
#include "Platform/SoundManager.h"
#include "Scene/GameScene/GuideCard.h"
#include "Scene/GameScene/MatchLayer.h"
#include "Scene/GameScene/SideMenuPointer.h"
#include "Scene/GameScene/SlotsLayer/SlotsMachineLayer.h"
#include "Scene/GameScene/TopBar.h"
#include "Scene/LoadingScene.h"
#include "Widget/Backdrop.h"
#include "Widget/ChangeImageSprite.h"
#include "Widget/TouchShield.h"
#include "Widget/NodeBounds.h"
#include "engine/actions/Move.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"
#include "engine/director/Director.h"
#include "engine/scene/KeypadDispatcher.h"
#include "engine/events/NotificationCenter.h"
#include "engine/graphics/ClippingNode.h"
#include "engine/graphics/ColorLayer.h"
#include "engine/graphics/Label.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/scene/Scene.h"

namespace {

// Marks the slide started by moveTo(), so a new slide can cancel the old one without stopping
// other actions on the node.
constexpr int kMenuMoveTag = 6201;
// Index of the sound item in kMenuFrames, and its case in runMenuItem().
constexpr int kSoundItem = 4;
constexpr const char* kFacebookSuccess = "FACEBOOK_LOGIN_SUCCESS";
constexpr const char* kFacebookFailed = "FACEBOOK_LOGIN_FAILED";
constexpr const char* kPayment = "PAYMENT";
constexpr const char* kFont = "fonts/Bebas_Neue.ttf";

// Normal and highlighted frames of the menu items, top to bottom; the sound item's depend on
// the music switch and are chosen in menuFrame().
constexpr const char* kMenuFrames[GameScene::kMenuItems][2] = {
    {"menu_normal.png", "menu_highlight.png"},       {"shop_normal.png", "shop_highlight.png"},
    {"bonus_normal.png", "bonus_highlight.png"},     {"autospin_normal.png", "autospin_highlight.png"},
    {"sound_open_normal.png", "sound_open_highlight.png"}, {"help_normal.png", "help_highlight.png"},
    {"about_us_normal.png", "about_us_highlight.png"},
};

// The arrows of the controller picture: normal and lit frames, and their place on it.
struct Arrow {
    const char* normal;
    const char* light;
    engine::Vec2 position;
};
// The index is the guide step: previous machine, next machine, raise bet, lower bet, spin.
// kGuideStepKeys and the switch in checkGuide() use the same order, so change them together.
constexpr Arrow kArrows[5] = {
    {"prev_normal.png", "prev_light.png", {50, 180}},
    {"next_normal.png", "next_light.png", {310, 180}},
    {"bet_add_normal.png", "bet_add_light.png", {180, 310}},
    {"bet_reduce_normal.png", "bet_reduce_light.png", {180, 50}},
    {"spin_normal.png", "spin_light.png", {180, 180}},
};

// The key that does each step of the guide.
constexpr int kGuideStepKeys[5] = {engine::keys::kLeft, engine::keys::kRight, engine::keys::kUp, engine::keys::kDown,
                                   engine::keys::kCenter};

engine::Label* makeLabel(const std::string& text) {
    engine::Label* label = engine::Label::create(text, kFont, 40);
    // With the anchor at the left edge, a value label can be placed at its caption's x plus the
    // caption's width.
    label->setAnchorPoint({0.0f, 0.5f});
    return label;
}

}  // namespace

engine::Scene* GameScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    // If the layer fails to initialise, the scene is still returned, only without content.
    if (GameScene* layer = create()) {
        scene->addChild(layer);
    }
    return scene;
}

GameScene* GameScene::create() { return engine::createAutoreleased<GameScene>(); }

GameScene* GameScene::createInParts() { return engine::createAutoreleased<GameScene>(InParts{}); }

bool GameScene::init() {
    if (!init(InParts{})) {
        return false;
    }
    while (!isBuilt()) {
        if (!buildNextPart()) {
            return false;
        }
    }
    return true;
}

bool GameScene::init(InParts) {
    if (!Layer::init()) {
        return false;
    }
    return buildNextPart();
}

bool GameScene::buildNextPart() {
    if (isBuilt()) {
        return true;
    }
    const int part = m_builtParts++;
    switch (part) {
        case 0:
            return buildMachineArea();
        case 1:
            return buildTopBar();
        case 2:
            return buildTournamentAndMenu();
        default:
            return buildGuide();
    }
}

bool GameScene::buildMachineArea() {
    const engine::Size win = engine::Director::shared().getWinSize();
    const float w = win.width;
    const float h = win.height;
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    frames.addSpriteFramesWithFile("ui/slotsmachine.plist", "ui/slotsmachine.pvr.ccz");
    frames.addSpriteFramesWithFile("ui/tv_menu.plist", "ui/tv_menu.pvr.ccz");
    frames.addSpriteFramesWithFile("ui/controller_guide.plist", "ui/controller_guide.pvr.ccz");

    addBackdrop(this);
    m_slotsLayer = SlotsMachineLayer::create();
    if (!m_slotsLayer) {
        return false;
    }
    // The selector shows its machine centred on its own position, so it stands where the
    // machine's window-sized layer would have its centre when put at (90, -10).
    m_slotsLayer->setPosition(90 + w / 2, h / 2 - 10);
    addChild(m_slotsLayer);

    m_panel = engine::Layer::create();
    m_panel->setContentSize({960, 640});
    m_panel->setIgnoreAnchorPointForPosition(false);
    m_panel->setAnchorPoint({0.5f, 0.5f});
    m_panel->setPosition(w / 2, h / 2);
    addChild(m_panel);
    return true;
}

bool GameScene::buildTopBar() {
    const engine::Size win = engine::Director::shared().getWinSize();
    m_topBar = TopBar::create();
    if (m_topBar) {
        m_topBar->setPosition(win.width / 2, win.height - m_topBar->getContentSize().height / 2);
        m_topBar->setMenuAction([this] {
            if (!DataCenter::getInstance()->m_dialogShowing) {
                toggleMenu();
            }
        });
        addChild(m_topBar);
    }
    return true;
}

bool GameScene::buildTournamentAndMenu() {
    const engine::Size win = engine::Director::shared().getWinSize();
    const float w = win.width;
    const float h = win.height;
    m_matchLayer = MatchLayer::create();
    if (m_matchLayer) {
        m_matchLayer->setPosition(m_matchLayer->getContentSize().width / 2, 290);
        m_panel->addChild(m_matchLayer);
    } else {
        m_slotsLayer->setPosition(w / 2, h / 2 - 10);
    }

    m_menuDim = engine::ColorLayer::create({0, 0, 0, 150}, w, h);
    m_menuDim->setVisible(false);
    addChild(m_menuDim);

    m_menuPanel = engine::ColorLayer::create({0, 0, 0, 150}, 173, h);
    m_menuPanel->setIgnoreAnchorPointForPosition(false);
    m_menuPanel->setAnchorPoint({1.0f, 0.5f});
    m_menuPanel->setPosition(w + 300, h / 2);
    addChild(m_menuPanel);
    for (int i = 0; i < kMenuItems; ++i) {
        engine::Sprite* item = engine::Sprite::createWithSpriteFrameName(menuFrame(i, i == 0));
        if (!item) {
            return false;
        }
        item->setAnchorPoint({0.0f, 0.5f});
        item->setPosition(10, h / 2 + 270 - 90 * i);
        m_menuPanel->addChild(item);
        m_menuItems.push_back(item);
    }
    m_menuPointer = SideMenuPointer::create(
        m_menuItems, {.focus = [this](int item) { focusMenuItem(item); },
                      .run = [this](int item) { activateMenuItem(item); },
                      .close = [this] { closeMenu(); }});
    if (!m_menuPointer) {
        return false;
    }
    m_menuPointer->setVisible(false);
    addChild(m_menuPointer);
    return true;
}

bool GameScene::buildGuide() {
    const engine::Size win = engine::Director::shared().getWinSize();
    const float w = win.width;
    const float h = win.height;
    m_paytable = engine::Sprite::create();
    m_paytable->setPosition(-1000, h / 2);
    addChild(m_paytable);
    m_userIdCaption = makeLabel("YOUR USER ID : ");
    m_userId = makeLabel(DataCenter::getInstance()->m_playerId);
    m_versionCaption = makeLabel("VERSION ");
    m_version = makeLabel(APP_VERSION_TEXT);
    m_userIdCaption->setPosition(-1000, 80);
    m_userId->setPosition(-1000 + m_userIdCaption->getContentSize().width, 80);
    m_versionCaption->setPosition(-800, 80);
    m_version->setPosition(-800 + m_versionCaption->getContentSize().width, 80);
    for (engine::Label* label : {m_userIdCaption, m_userId, m_versionCaption, m_version}) {
        addChild(label);
    }

    m_guideMaskLayer = TouchShield::create();
    m_guideMaskLayer->setVisible(false);
    // A click on the control the guide points at does the step, as its key does.
    m_guideMaskLayer->setOpeningAction([this] {
        if (const int step = firstGuideStep(); step < 5) {
            keypadPress(kGuideStepKeys[step]);
        }
    });
    addChild(m_guideMaskLayer);

    m_controller = engine::Sprite::createWithSpriteFrameName("controller_pan.png");
    if (!m_controller) {
        return false;
    }
    m_controller->setVisible(false);
    for (int i = 0; i < 5; ++i) {
        m_arrows[i] = ChangeImageSprite::create(kArrows[i].normal, kArrows[i].light);
        if (!m_arrows[i]) {
            return false;
        }
        m_arrows[i]->setPosition(kArrows[i].position);
        m_controller->addChild(m_arrows[i]);
    }
    // The remote's picture goes on the card that says in words what to press.
    m_guideCard = GuideCard::create(m_controller);
    if (!m_guideCard) {
        return false;
    }
    m_guideCard->setVisible(false);
    addChild(m_guideCard, 5);
    m_machineArea = {0, 0, w, h};

    setKeypadEnabled(true);
    return true;
}

void GameScene::onEnter() {
    Layer::onEnter();
    fitUnderTopBar();
}

void GameScene::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    const DataCenter& data = *DataCenter::getInstance();
    engine::log("game scene: player %s, balance %lld, level %d", data.m_playerId.c_str(), data.m_coin, data.m_level);
    scheduleOnce([this](float) { showBonusDialog(); }, 0.2f, "bonus_dialog");
    SoundManager::getInstance()->playBGM();
    engine::NotificationCenter& center = engine::NotificationCenter::shared();
    center.addObserver(this, kFacebookSuccess, [this](engine::Ref*) { fbloginSucceed(); });
    center.addObserver(this, kFacebookFailed, [this](engine::Ref*) { fbloginFailed(); });
    center.addObserver(this, kPayment, [this](engine::Ref*) {
        updateAccount();
        // The thanks in the look of every other dialog, answered with the remote's centre.
        if (MessageDialog* thanks = MessageDialog::create(kPaymentThanks)) {
            thanks->show();
        }
    });
    checkGuide();
}

void GameScene::onExit() {
    engine::NotificationCenter& center = engine::NotificationCenter::shared();
    center.removeObserver(this, kFacebookSuccess);
    center.removeObserver(this, kFacebookFailed);
    center.removeObserver(this, kPayment);
    Layer::onExit();
}

void GameScene::showBonusDialog() {
    const DataCenter& data = *DataCenter::getInstance();
    if (data.m_versionAvailable > APP_VERSION) {
        if (UpgradeDialog* dialog =
                UpgradeDialog::createSuggest("A new version is available. Please download it from Google Play.")) {
            dialog->show();
        }
    }
    if (data.m_dailyBonus == 1) {
        if (DailyBonusDialog* dialog = DailyBonusDialog::create()) {
            engine::log("show dailybonus dlg");
            dialog->show();
        }
    }
}

// --- first-run guide

int GameScene::firstGuideStep() {
    const engine::SettingsStore& store = engine::SettingsStore::shared();
    // The first unset flag wins, even if later ones are set: with steps 0 and 2 stored, the answer
    // is 1. A result of 5 means that no step is left.
    for (int step = 0; step < 5; ++step) {
        if (!store.getBool(kGuideKeys[step])) {
            return step;
        }
    }
    return 5;
}

void GameScene::checkGuide() {
    unschedule("guide_next");
    const int step = firstGuideStep();
    if (step == 5) {
        for (ChangeImageSprite* arrow : m_arrows) {
            arrow->stopAnim();
        }
        m_controller->setVisible(false);
        m_guideCard->setVisible(false);
        m_guideMaskLayer->setVisible(false);
        engine::SettingsStore::shared().setBool(kGuideFinishedKey, true);
        return;
    }
    m_controller->setVisible(true);
    placeGuideCard();
    m_guideCard->showStep(step);
    m_guideCard->setVisible(true);
    m_guideMaskLayer->setVisible(true);
    switch (step) {
        case 0:
            prevAnim();
            break;
        case 1:
            // The selector is still sliding to the previous machine.
            scheduleOnce([this](float) { nextAnim(); }, 1.0f, "guide_next");
            break;
        case 2:
            betAddAnim();
            break;
        case 3:
            betReduceAnim();
            break;
        default:
            spinAnim();
            break;
    }
}

void GameScene::placeGuideCard() {
    // Along the bottom of the machine's area, over its pay table board and below its buttons.
    m_guideCard->setWidth(m_machineArea.size.width - 2 * kFitMargin);
    const engine::Size card = m_guideCard->getContentSize();
    m_guideCard->setPosition(m_machineArea.minX() + m_machineArea.size.width / 2, m_machineArea.minY() + kFitMargin + card.height / 2);
}

void GameScene::blinkOnly(int step) {
    for (int i = 0; i < 5; ++i) {
        if (i != step) {
            m_arrows[i]->stopAnim();
        }
    }
    // The chosen arrow is stopped as well, so a repeated call for the same step restarts its
    // blinking from a known state.
    m_arrows[step]->stopAnim();
    m_arrows[step]->showAnim();
}

void GameScene::prevAnim() {
    blinkOnly(0);
    showPrevMask();
}

void GameScene::nextAnim() {
    blinkOnly(1);
    showNextMask();
}

void GameScene::betAddAnim() {
    blinkOnly(2);
    showBetMask();
}

void GameScene::betReduceAnim() {
    blinkOnly(3);
    showBetMask();
}

void GameScene::spinAnim() {
    blinkOnly(4);
    showSpinMask();
}

void GameScene::showPrevMask() { showMask("slots_sel_prev_normal.png", m_slotsLayer->getPrevPos()); }

void GameScene::showNextMask() { showMask("slots_sel_next_normal.png", m_slotsLayer->getNextPos()); }

// Raising and lowering the bet share this mask because both act on the same bet label.
void GameScene::showBetMask() { showMask("label_bg.png", m_slotsLayer->getBetPos()); }

void GameScene::showSpinMask() { showMask("spin_btn_normal.png", m_slotsLayer->getSpinPos()); }

void GameScene::fitUnderTopBar() {
    // The panel and the machine are laid out for 960 x 640 with room to spare; on the lower
    // design areas they would reach under the top bar and past the bottom edge (the fifth rank
    // card, the machine's pay table board), so there they are shrunk to fit between the two.
    const engine::Size win = engine::Director::shared().getWinSize();
    const float top = win.height - (m_topBar ? m_topBar->getContentSize().height : 0.0f) - kFitMargin;
    float left = kFitMargin;
    if (m_matchLayer) {
        const engine::Rect drawn = node_bounds::drawnBounds(*m_matchLayer).value_or(engine::Rect());
        if (drawn.minY() < kFitMargin || drawn.maxY() > top) {
            node_bounds::fitInto(*m_matchLayer, {drawn.minX(), kFitMargin, drawn.size.width, top - kFitMargin});
        }
        left = node_bounds::drawnBounds(*m_matchLayer).value_or(engine::Rect()).maxX() + kFitMargin;
    }
    m_machineArea = {left, kFitMargin, win.width - left - kFitMargin, top - kFitMargin};
    node_bounds::fitInto(*m_slotsLayer, m_machineArea);
}

void GameScene::showMask(const char* frame, const engine::Vec2& position) {
    m_guideMaskLayer->removeAllChildren();
    const engine::Size win = engine::Director::shared().getWinSize();
    const engine::Vec2 centre{win.width / 2, win.height / 2};
    engine::ColorLayer* dark = engine::ColorLayer::create({0, 0, 0, 150}, win.width, win.height);
    dark->setIgnoreAnchorPointForPosition(false);
    dark->setAnchorPoint({0.5f, 0.5f});
    dark->setPosition(centre);
    engine::Sprite* hole = engine::Sprite::createWithSpriteFrameName(frame);
    if (!hole) {
        return;
    }
    hole->setPosition(position);
    hole->setScale(m_slotsLayer->getScaleX());
    engine::ClippingNode* clip = engine::ClippingNode::create(hole);
    clip->setContentSize(win);
    clip->setAnchorPoint({0.5f, 0.5f});
    clip->setPosition(centre);
    clip->setInverted(true);
    clip->setAlphaThreshold(0.05f);
    clip->addChild(dark);
    clip->addChild(hole, 0, kMaskSpriteTag);
    m_guideMaskLayer->addChild(clip, 2);
    m_guideMaskLayer->clearOpenings();
    // The control shown in the hole, and its key lit on the card's remote.
    const engine::Node* arrow = m_arrows[std::min(firstGuideStep(), 4)];
    for (const engine::Node* opening : std::initializer_list<const engine::Node*>{hole, arrow}) {
        const engine::Size size = opening->getContentSize();
        m_guideMaskLayer->addOpening(node_bounds::worldRect(*opening, {0, 0, size.width, size.height}));
    }
}

void GameScene::saveGuideStep(int step) {
    engine::SettingsStore& store = engine::SettingsStore::shared();
    store.setBool(kGuideKeys[step], true);
    // Written out at once, so a completed step is not asked for again if the process ends without
    // a normal shutdown.
    store.flush();
}

void GameScene::restartGuide() {
    engine::SettingsStore& store = engine::SettingsStore::shared();
    for (const char* key : kGuideKeys) {
        store.setBool(key, false);
    }
    // The finished flag must be cleared along with the steps: while it is set, keypadPress() does
    // not restrict keys, even though the hints would be shown.
    store.setBool(kGuideFinishedKey, false);
    store.flush();
    checkGuide();
}

// --- keys

void GameScene::keypadPress(int keyCode) {
    if (DataCenter::getInstance()->m_dialogShowing) {
        return;
    }
    const int step = firstGuideStep();
    const bool guiding = !engine::SettingsStore::shared().getBool(kGuideFinishedKey) && step < 5;
    if (guiding && keyCode != engine::keys::kBack && keyCode != kGuideStepKeys[step]) {
        engine::log("guide: key %d waits for step %d", keyCode, step);
        m_guideCard->showWrongKeyHint(step);
        return;
    }
    switch (keyCode) {
        case engine::keys::kBack:
            if (m_menuOpen) {
                closeMenu();
            } else if (GameExitDialog* dialog = GameExitDialog::create()) {
                dialog->show();
            }
            break;
        case engine::keys::kLeft:
            if (!m_menuOpen) {
                saveGuideStep(0);
                m_slotsLayer->preslots();
                checkGuide();
            }
            break;
        case engine::keys::kRight:
            if (!m_menuOpen) {
                saveGuideStep(1);
                m_slotsLayer->nextslots();
                checkGuide();
            }
            break;
        case engine::keys::kUp:
            if (m_menuOpen) {
                m_menuIndex = std::max(m_menuIndex - 1, 0);
                chooseMenu();
            } else {
                saveGuideStep(2);
                m_slotsLayer->addBet();
                checkGuide();
            }
            break;
        case engine::keys::kDown:
            if (m_menuOpen) {
                m_menuIndex = std::min(m_menuIndex + 1, kMenuItems - 1);
                chooseMenu();
            } else {
                saveGuideStep(3);
                m_slotsLayer->reduceBet();
                checkGuide();
            }
            break;
        case engine::keys::kCenter:
            if (m_menuOpen) {
                activateMenuItem(m_menuIndex);
            } else {
                m_slotsLayer->showSpin();
                m_slotsLayer->spin();
                saveGuideStep(4);
                checkGuide();
            }
            break;
        case engine::keys::kPlayPause:
            toggleMenu();
            break;
        default:
            break;
    }
}

// --- side menu

void GameScene::activateMenuItem(int index) {
    SoundManager::getInstance()->playClick();
    runMenuItem(index);
    closeMenu();
}

void GameScene::focusMenuItem(int index) {
    if (!m_menuOpen || index == m_menuIndex) {
        return;
    }
    m_menuIndex = index;
    chooseMenu();
}

void GameScene::closeMenu() {
    m_menuIndex = 0;
    m_menuOpen = false;
    dismissMenu();
}

void GameScene::runMenuItem(int index) {
    // Index 0 has no case: choosing the top item only closes the menu, which the caller does after
    // each choice.
    switch (index) {
        case 1:
            if (StoreDialog* dialog = StoreDialog::create()) {
                dialog->show();
            }
            break;
        case 2:
            if (m_topBar) {
                m_topBar->collectAction();
            }
            break;
        case 3:
            m_slotsLayer->showAutoSpin();
            m_slotsLayer->autospin();
            break;
        case kSoundItem:
            toggleSound();
            break;
        case 5:
            restartGuide();
            break;
        case 6:
            if (AboutUsDialog* dialog = AboutUsDialog::create()) {
                dialog->show();
            }
            break;
        default:
            break;
    }
}

void GameScene::toggleSound() {
    DataCenter& data = *DataCenter::getInstance();
    // The music switch alone decides the new state and both switches follow it. With music off and
    // sound on, one press turns both on.
    const bool on = !data.isMusic();
    data.setMusic(on);
    data.setSound(on);
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    // The switches stop new effects from starting; the volumes are needed too, to silence or bring
    // back what is already playing.
    audio.setEffectsVolume(on ? 1.0f : 0.0f);
    audio.setBackgroundMusicVolume(on ? 1.0f : 0.0f);
    // Swaps the open and closed speaker pictures, since menuFrame() reads the music switch just
    // changed.
    chooseMenu();
}

std::string GameScene::menuFrame(int index, bool highlighted) const {
    // The table holds only the "open" pair for the sound item, so the "closed" pair is chosen here
    // while music is off.
    if (index == kSoundItem && !DataCenter::getInstance()->isMusic()) {
        return highlighted ? "sound_close_highlight.png" : "sound_close_normal.png";
    }
    return kMenuFrames[index][highlighted ? 1 : 0];
}

void GameScene::chooseMenu() {
    for (int i = 0; i < kMenuItems; ++i) {
        // The existing sprites are given new frames, which keeps their place in the panel and the
        // pointers in m_menuItems valid. The left anchor is set again after each change, so the
        // items stay aligned whatever the initialisation does to it.
        m_menuItems[i]->initWithSpriteFrameName(menuFrame(i, i == m_menuIndex));
        m_menuItems[i]->setAnchorPoint({0.0f, 0.5f});
    }
}

void GameScene::moveTo(engine::Node* node, const engine::Vec2& position) {
    // Opening and closing in quick succession would otherwise leave two slides pulling at the
    // node. The new slide starts from wherever the old one stopped.
    node->stopActionByTag(kMenuMoveTag);
    engine::Action* move = node->runAction(engine::MoveTo::create(kMenuMoveSeconds, position));
    move->setTag(kMenuMoveTag);
}

void GameScene::toggleMenu() {
    m_menuOpen = !m_menuOpen;
    if (m_menuOpen) {
        showMenu();
    } else {
        dismissMenu();
    }
}

void GameScene::showMenu() {
    const engine::Size win = engine::Director::shared().getWinSize();
    const float w = win.width;
    const float h = win.height;
    chooseMenu();
    m_menuDim->setVisible(true);
    m_menuPointer->setVisible(true);
    moveTo(m_menuPanel, {w, h / 2});
    const float c = (w - 163 - 10) / 2;
    const std::string paytable = m_slotsLayer->getCurrentSlotsPaytable();
    if (paytable.empty() || !m_paytable->initWithFile(paytable)) {
        m_paytable->setSpriteFrame(nullptr);
    }
    // The narrower design areas leave less room than the pay table's width left of the panel.
    if (m_paytable->getContentSize().width > 0) {
        m_paytable->setScale(std::min(1.0f, (w - m_menuPanel->getContentSize().width - 2 * kFitMargin) /
                                                m_paytable->getContentSize().width));
    }
    moveTo(m_paytable, {c, h / 2});
    moveTo(m_userIdCaption, {c - 250, 80});
    moveTo(m_userId, {c - 250 + m_userIdCaption->getContentSize().width, 80});
    moveTo(m_versionCaption, {c + 200, 80});
    moveTo(m_version, {c + 200 + m_versionCaption->getContentSize().width, 80});
}

void GameScene::dismissMenu() {
    const engine::Size win = engine::Director::shared().getWinSize();
    const float w = win.width;
    const float h = win.height;
    chooseMenu();
    m_menuDim->setVisible(false);
    m_menuPointer->setVisible(false);
    moveTo(m_menuPanel, {w + 300, h / 2});
    moveTo(m_paytable, {-1000, h / 2});
    moveTo(m_userIdCaption, {-1000, 80});
    moveTo(m_userId, {m_userIdCaption->getContentSize().width - 1000, 80});
    moveTo(m_versionCaption, {-800, 80});
    moveTo(m_version, {m_versionCaption->getContentSize().width - 800, 80});
}

// --- Facebook and purchases

void GameScene::fbloginSucceed() {
    engine::log("fbloginSucceed");
    // The flag is set before the loading scene is created, so the new scene can already see it.
    DataCenter::getInstance()->setFacebookUser(true);
    stopAllActions();
    CustomUtil::replaceScene(LoadingScene::scene());
}

// A failed log-in leaves the scene and the account as they are.
void GameScene::fbloginFailed() { engine::log("fbloginFailed"); }

// Passes one payment event on as two notifications, so observers of the account and of the balance
// can refresh without knowing about purchases.
void GameScene::updateAccount() {
    engine::NotificationCenter::shared().postNotification("updateAccount");
    engine::NotificationCenter::shared().postNotification("creditChange");
}
