#include "Scene/GameScene/SlotsLayer/BasicSlots.h"

#include <cstdarg>

#include "Data/CustomUtil.h"
#include "Data/DataCenter.h"
#include "Dialog/ConnectionErrorDialog.h"
#include "Dialog/StoreDialog.h"
#include "Platform/PlatformAPI.h"
#include "Platform/SoundManager.h"
#include "Scene/GameScene/SlotsLayer/BetRangeView.h"
#include "Scene/GameScene/SlotsLayer/DisplayScreen.h"
#include "Scene/GameScene/SlotsLayer/PaylineLight.h"
#include "Scene/GameScene/SlotsLayer/SlotsColumn.h"
#include "Scene/GameScene/SlotsLayer/WinStage.h"
#include "Scene/LoadingScene.h"
#include "Widget/CCClippingRegionNode.h"
#include "Widget/CCNumberTo.h"
#include "Widget/GGButton.h"
#include "Widget/LightNumberLabel.h"
#include "engine/actions/Actions.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/graphics/SpriteFrameCache.h"

namespace {

constexpr const char* kCabinetSheet = "ui/slotsmachine.plist";
constexpr const char* kUpdateAccount = "updateAccount";
constexpr const char* kCreditChange = "creditChange";
const engine::Color3B kLabelColor{255, 50, 50};
constexpr float kReelY = 490.0f;
// The balance label follows an "updateAccount" without a duration this fast.
constexpr float kCreditCountSeconds = 0.5f;
constexpr int kAutoSpinActionTag = 0x5a17;
constexpr int kUnlockActionTag = 0x5a18;
constexpr int kWinCountActionTag = 0x5a19;
constexpr int kBalanceCountActionTag = 0x5a1a;
constexpr int kStoreActionTag = 0x5a1b;
// Over the effects layer (8), under the pay line (10): the glow shows round the line.
constexpr int kPaylineLightZ = 9;
// Over everything on the cabinet.
constexpr int kWinStageZ = 20;

engine::Dictionary* buttonPictures(const char* normal, const char* highlight, const char* disable) {
    engine::Dictionary* pictures = engine::Dictionary::create();
    pictures->setObject(engine::String::create(normal), "normal");
    pictures->setObject(engine::String::create(highlight), "highlight");
    pictures->setObject(engine::String::create(disable), "disable");
    return pictures;
}

// The layer has the panel's size and origin, so children placed in it use panel coordinates.
engine::Layer* panelLayer(engine::Sprite* panel, int zOrder) {
    engine::Layer* layer = engine::Layer::create();
    layer->setContentSize(panel->getContentSize());
    layer->setPosition(0, 0);
    panel->addChild(layer, zOrder);
    return layer;
}

// Returns null when the frame is not found, so the sheet must be loaded before this is called and
// callers have to check the result before using it.
engine::Sprite* frameSprite(const char* frame, engine::Node* parent, const engine::Vec2& position, int zOrder = 0) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) {
        return nullptr;
    }
    sprite->setPosition(position);
    parent->addChild(sprite, zOrder);
    return sprite;
}

LightNumberLabel* numberLabel(long long value, engine::Node* parent, const engine::Vec2& position, int zOrder = 0) {
    LightNumberLabel* label =
        LightNumberLabel::create(value, BasicSlots::kLabelFont, BasicSlots::kLabelFontSize, "", "", NUMBER_DOLLAR);
    if (!label) {
        return nullptr;
    }
    label->setColor(kLabelColor);
    label->setPosition(position);
    parent->addChild(label, zOrder);
    return label;
}

// The node's centre is taken in its own space, from its content size, and then converted; the
// result therefore does not depend on the node's anchor point.
engine::Vec2 worldCentre(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

}  // namespace

// Covers a machine destroyed with a request still under way; after onExit the pointer is already
// empty.
BasicSlots::~BasicSlots() {
    if (m_spinAPI) {
        m_spinAPI->cancel();
    }
}

bool BasicSlots::init() {
    if (!Layer::init()) {
        return false;
    }
    DataCenter* data = DataCenter::getInstance();
    m_spinAPI.reset();
    m_isSpinning = false;
    m_isSwapLocked = false;
    m_autoSpin = 0;
    PlatformAPI::idleTimerDisabled(false);
    selectBetAt(0);
    if (data->m_bets.empty()) {
        engine::log("BasicSlots: the player has no bets; spins stay refused");
    }
    // Machines are slid in and out by their centre.
    const engine::Size window = engine::Director::shared().getWinSize();
    setContentSize(window);
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(false);

    if (!engine::SpriteFrameCache::shared().addSpriteFramesWithFile(kCabinetSheet)) {
        return false;
    }
    preLoadingResources();
    m_root = engine::Layer::create();
    m_root->setContentSize({960, 640});
    m_root->setAnchorPoint({0.5f, 0.5f});
    m_root->setIgnoreAnchorPointForPosition(false);
    m_root->setPosition(window.width / 2, window.height / 2);
    addChild(m_root);
    m_panel = frameSprite("slots_bg.png", m_root, {480, 240}, -1);
    if (!m_panel) {
        return false;
    }
    initLayers();
    initLabel();
    initBtns();
    initWheelBg();
    initPayline();
    if (!m_creditLabel || !m_totalBetLabel || !m_winLabel || !m_spinBtn || !m_autoSpinBtn || !m_displayScreen ||
        !initWinStage()) {
        return false;
    }
    initBetRange();
    unlockSpin(0);
    return true;
}

// Drawing order from back to front is reels 0, buttons 2, effects 8, payline 10, so the payline
// stays visible over the win effects.
void BasicSlots::initLayers() {
    m_effectLayer = panelLayer(m_panel, 8);
    m_buttonLayer = panelLayer(m_panel, 2);
    m_paylineLayer = panelLayer(m_panel, 10);
    m_wheelLayer = panelLayer(m_panel, 0);
}

void BasicSlots::initLabel() {
    m_creditLabel = numberLabel(DataCenter::getInstance()->getCoin(), m_panel, {170, 320});
    // The 10 is only a start value; the total of the current bet replaces it just below.
    m_totalBetLabel = numberLabel(10, m_panel, {405, 320});
    m_winLabel = numberLabel(0, m_panel, {640, 320}, 1);
    if (m_totalBetLabel) {
        m_totalBetLabel->setValue(totalBetPerSpin());
    }
    m_displayScreen = DisplayScreen::create();
    if (m_displayScreen) {
        m_displayScreen->setPosition(m_panel->getContentSize().width / 2, 660);
        m_panel->addChild(m_displayScreen);
    }
}

void BasicSlots::initBtns() {
    // Actions fire when the finger is lifted inside the button, so a touch dragged off it does
    // nothing.
    const auto onRelease = [](GGButton* button, auto action) {
        button->addHandler(engine::ControlEvent::TouchUpInside,
                           [action](engine::ButtonControl*, engine::ControlEvent) { action(); });
    };
    const auto place = [](GGButton* button, engine::Node* parent, const engine::Vec2& position, int zOrder = 0) {
        button->setPosition(position);
        parent->addChild(button, zOrder);
    };

    m_autoSpinBtn = GGButton::create(
        buttonPictures("autospin_btn_normal.png", "autospin_btn_normal_press.png", "autospin_btn_normal.png"), true);
    m_spinBtn =
        GGButton::create(buttonPictures("spin_btn_normal.png", "spin_btn_push.png", "spin_btn_normal.png"), true);
    engine::Sprite* selector = frameSprite("slots_sel_bg.png", m_buttonLayer, {160, 250});
    m_prevBtn = GGButton::create(
        buttonPictures("slots_sel_prev_normal.png", "slots_sel_prev_push.png", "slots_sel_prev_normal.png"), true);
    m_nextBtn = GGButton::create(
        buttonPictures("slots_sel_next_normal.png", "slots_sel_next_push.png", "slots_sel_next_normal.png"), true);
    m_betLabelBtn = GGButton::create("label_bg.png", true);
    m_betOpenBtn = GGButton::create(
        buttonPictures("bet_select_open_btn_dark.png", "bet_select_open_btn_light.png", "bet_select_open_btn_dark.png"),
        true);
    if (!m_autoSpinBtn || !m_spinBtn || !selector || !m_prevBtn || !m_nextBtn || !m_betLabelBtn || !m_betOpenBtn) {
        return;
    }
    // Shares its place with the spin button. showSpin and showAutoSpin decide which of the two is
    // visible, and the machine begins with the spin button.
    place(m_autoSpinBtn, m_buttonLayer, {675, 250});
    m_autoSpinBtn->setVisible(false);
    onRelease(m_autoSpinBtn, [this] { onClkAutoSpin(); });
    place(m_spinBtn, m_buttonLayer, {675, 250});
    onRelease(m_spinBtn, [this] { onClkSpin(); });
    place(m_prevBtn, selector, {43, 31});
    onRelease(m_prevBtn, [this] { onClkPrev(); });
    place(m_nextBtn, selector, {195, 31});
    onRelease(m_nextBtn, [this] { onClkNext(); });
    place(m_betLabelBtn, m_buttonLayer, {405, 319}, 3);
    // Invisible over the total-bet label, which it must not hide.
    m_betLabelBtn->setCascadeOpacityEnabled(true);
    m_betLabelBtn->setOpacity(0);
    onRelease(m_betLabelBtn, [this] { betSelect(); });
    place(m_betOpenBtn, m_buttonLayer, {500, 319}, 3);
    onRelease(m_betOpenBtn, [this] { betSelect(); });
    // Lies at the same place as the open button and is shown while the bet list is open.
    m_betCloseSprite = frameSprite("bet_select_cls_btn_dark.png", m_buttonLayer, {500, 319}, 3);
    if (m_betCloseSprite) {
        m_betCloseSprite->setVisible(false);
    }
}

void BasicSlots::initWheelBg() {
    for (int reel = 0; reel < 3; ++reel) {
        // Centres fall at x = 207, 407 and 607. buildIconPosition uses the same formula, so the
        // two must change together or the icons leave their backgrounds.
        const engine::Vec2 centre(200.0f * static_cast<float>(reel) + 207.0f, kReelY);
        frameSprite("slots_wheel_bg.png", m_wheelLayer, centre);
        if (engine::Sprite* shadow = frameSprite("slots_wheel_shadow.png", m_wheelLayer, centre, 5)) {
            shadow->setScale(1.005f, 1.002f);
        }
    }
}

void BasicSlots::initPayline() {
    m_payline = frameSprite("slots_payline.png", m_paylineLayer, {m_panel->getContentSize().width / 2 - 8, kReelY});
    if (m_payline) {
        m_payline->setScaleX(0.973f);
    }
}

bool BasicSlots::initWinStage() {
    m_paylineLight = PaylineLight::create();
    m_panel->addChild(m_paylineLight, kPaylineLightZ);
    WinCelebration::Place place;
    place.panel = m_panel;
    place.centre = buildIconPosition(1);
    place.dimTop = m_displayScreen->getBoundingBox().minY();
    m_winStage = WinStage::create(place);
    if (!m_winStage) {
        return false;
    }
    m_panel->addChild(m_winStage, kWinStageZ);
    return true;
}

void BasicSlots::initBetRange() {
    m_betRangeView = BetRangeView::create(getLinesCount());
    if (!m_betRangeView) {
        return;
    }
    m_betRangeView->setDelegate(this);
    // The clip is a child of this layer, not of m_root, so the point is converted first. In a 960
    // x 640 window it stays (565, 479), and the rectangle reaches from (365, 229) to (765, 729); a
    // wider window shifts it along with the cabinet.
    const engine::Vec2 anchor = m_root->getNodeToParentTransform().apply({565, 479});
    CCClippingRegionNode* clip = CCClippingRegionNode::create(engine::Rect(anchor.x - 200, anchor.y - 250, 400, 500));
    clip->addChild(m_betRangeView, 2);
    addChild(clip, 2);
}

void BasicSlots::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // Paired with removeObserver in onExit. The callback captures this, so the registration must
    // not outlive the machine.
    engine::NotificationCenter::shared().addObserver(this, kUpdateAccount,
                                                     [this](engine::Ref* duration) { updateCredit(duration); });
}

void BasicSlots::onExit() {
    // A parent still running means the selector slid this machine out: the game goes on, and so
    // does its tune. Only a machine leaving with its scene stops it; the next game scene starts it.
    const bool swappedOut = getParent() && getParent()->isRunning();
    Layer::onExit();
    if (m_spinAPI) {
        m_spinAPI->cancel();
        m_spinAPI.reset();
    }
    engine::NotificationCenter::shared().removeObserver(this, kUpdateAccount);
    if (!swappedOut) {
        SoundManager::getInstance()->stopMusic();
    }
    releaseResources();
}

void BasicSlots::updateCredit(engine::Ref* duration) {
    const auto* seconds = dynamic_cast<engine::Float*>(duration);
    countBalance(seconds ? seconds->getValue() : kCreditCountSeconds);
}

void BasicSlots::countBalance(float seconds) {
    const long long coins = DataCenter::getInstance()->getCoin();
    // A label already at the balance (or counting to it) is left alone: one update per change.
    if (m_creditLabel->getNumber() == coins && !m_creditLabel->getActionByTag(kBalanceCountActionTag)) {
        return;
    }
    m_creditLabel->stopActionByTag(kBalanceCountActionTag);
    if (seconds <= 0.0f) {
        m_creditLabel->setValue(coins);
        return;
    }
    m_creditLabel->runAction(CCNumberTo::create(seconds, coins))->setTag(kBalanceCountActionTag);
}

void BasicSlots::onBetSelected(int bet) {
    // Up and down step from the picked bet from now on.
    selectBetAt(DataCenter::getInstance()->indexOfBet(bet));
    m_bet = bet;
    m_totalBetLabel->setValue(totalBetPerSpin());
    dismissBetRange();
}

// m_bet keeps its value; only the label is set back to the total that belongs to it.
void BasicSlots::onBetCanceled() {
    m_totalBetLabel->setValue(totalBetPerSpin());
    dismissBetRange();
}

void BasicSlots::requestFinished(GGHTTPRequest*) {}

// A failure of a request that is no longer current is ignored. For the current one the machine is
// not unlocked here: the way on is the action given to the dialog, which replaces the scene with
// the loading scene.
void BasicSlots::requestFailed(GGHTTPRequest* request) {
    if (request != m_spinAPI.get()) {
        return;
    }
    showConnectionErrorDlg();
    m_spinAPI.reset();
}

void BasicSlots::releaseResources() {}

int BasicSlots::getLinesCount() const { return 1; }

engine::Vec2 BasicSlots::buildIconPosition(int reel) const {
    return {200.0f * static_cast<float>(reel) + 207.0f, kReelY};
}

void BasicSlots::showConnectionErrorDlg() {
    engine::CallFunc* relogin = engine::CallFunc::create([] { CustomUtil::replaceScene(LoadingScene::scene()); });
    if (ConnectionErrorDialog* dialog = ConnectionErrorDialog::create(kConnectErrorNetwork, relogin, GameService::GamePlay)) {
        dialog->show();
    }
}

// Reels stop from left to right: with a delay of 1 s the first stops after 1 s and the third after
// 1 s plus twice kStopStagger. The loop ends at the shorter of columns and result, so a short
// matrix leaves the remaining columns turning.
void BasicSlots::stopMachine(const SpinData& result, float delay) {
    for (std::size_t reel = 0; reel < m_columns.size() && reel < result.matrix.size(); ++reel) {
        m_columns[reel]->stop(result.matrix[reel], delay + kStopStagger * static_cast<float>(reel));
    }
}

void BasicSlots::syncAccount() {
    // At once: the "updateAccount" that follows then finds nothing left to count.
    countBalance(0.0f);
    engine::log("syncAccount");
    engine::NotificationCenter::shared().postNotification(kUpdateAccount);
    engine::NotificationCenter::shared().postNotification(kCreditChange);
}

WheelImageData BasicSlots::createWheelImgDt(std::string image, int level) { return {std::move(image), level}; }

// Reads ints up to the first value that is zero or negative, which is not stored: createOrders(5,
// 7, -1) gives {5, 7}. The caller must pass that end mark and nothing but ints, because va_arg
// cannot tell where the arguments stop and reading past them is undefined.
std::vector<int> BasicSlots::createOrders(int first, ...) {
    std::vector<int> orders;
    va_list rest;
    va_start(rest, first);
    for (int id = first; id > 0; id = va_arg(rest, int)) {
        orders.push_back(id);
    }
    va_end(rest);
    return orders;
}

void BasicSlots::onClkSpin() {
    hurryOrLeaveCelebration();
    SoundManager::getInstance()->playClick();
    m_autoSpin = 0;
    if (m_canSpin) {
        m_spinBtn->showPressAnim();
        spinAction();
    }
}

void BasicSlots::onClkAutoSpin() {
    hurryOrLeaveCelebration();
    SoundManager::getInstance()->playClick();
    m_autoSpin = m_autoSpin ? 0 : 1;
    if (!m_autoSpin) {
        showSpin();
    }
    PlatformAPI::idleTimerDisabled(m_autoSpin == 1);
    showAutoSpinPictures();
    if (!m_isSpinning) {
        spinAction();
    }
}

void BasicSlots::onClkPrev() {
    hurryOrLeaveCelebration();
    SoundManager::getInstance()->playClick();
    if (m_autoSpin == 1) {
        m_autoSpin = 0;
        PlatformAPI::idleTimerDisabled(false);
    }
    if (m_canPrev) {
        m_prevBtn->showPressAnim();
        prevSlots();
    }
}

void BasicSlots::onClkNext() {
    hurryOrLeaveCelebration();
    SoundManager::getInstance()->playClick();
    if (m_autoSpin == 1) {
        m_autoSpin = 0;
        PlatformAPI::idleTimerDisabled(false);
    }
    if (m_canNext) {
        m_nextBtn->showPressAnim();
        nextSlots();
    }
}

void BasicSlots::prevSlots() {
    if (m_isSpinning || m_isSwapLocked || !m_delegate) {
        return;
    }
    // Locked first, so a selector that cannot swap can free the machine at once.
    m_isSwapLocked = true;
    lockSpin();
    m_delegate->onPreSlot();
}

void BasicSlots::nextSlots() {
    if (m_isSpinning || m_isSwapLocked || !m_delegate) {
        return;
    }
    // Locked first, so a selector that cannot swap can free the machine at once.
    m_isSwapLocked = true;
    lockSpin();
    m_delegate->onNextSlot();
}

// The delegate's side of a swap has to end here. Until then m_isSwapLocked makes prevSlots and
// nextSlots return at once, and the buttons stay locked.
void BasicSlots::onSwapFinished() {
    unlockSpin(0);
    m_isSwapLocked = false;
}

void BasicSlots::addBet() {
    hurryOrLeaveCelebration();
    SoundManager::getInstance()->playClick();
    selectBetAt(m_betIndex + 1);
    m_totalBetLabel->setValue(totalBetPerSpin());
}

void BasicSlots::reduceBet() {
    hurryOrLeaveCelebration();
    SoundManager::getInstance()->playClick();
    selectBetAt(m_betIndex - 1);
    m_totalBetLabel->setValue(totalBetPerSpin());
}

void BasicSlots::selectBetAt(int index) {
    DataCenter* data = DataCenter::getInstance();
    if (data->m_bets.empty()) {
        m_betIndex = 0;
        m_bet = 0;
    } else {
        m_betIndex = std::clamp(index, 0, static_cast<int>(data->m_bets.size()) - 1);
        m_bet = data->m_bets[static_cast<std::size_t>(m_betIndex)];
    }
    data->m_betIndex = m_betIndex;
}

void BasicSlots::showSpin() {
    m_spinBtn->setVisible(true);
    m_autoSpinBtn->setVisible(false);
}

void BasicSlots::showAutoSpin() {
    m_spinBtn->setVisible(false);
    m_autoSpinBtn->setVisible(true);
}

engine::Vec2 BasicSlots::getSpinPos() const { return worldCentre(m_spinBtn); }

engine::Vec2 BasicSlots::getPrevPos() const { return worldCentre(m_prevBtn); }

engine::Vec2 BasicSlots::getNextPos() const { return worldCentre(m_nextBtn); }

engine::Vec2 BasicSlots::getBetPos() const { return worldCentre(m_betLabelBtn); }

void BasicSlots::setFlag(const std::string& badge) {
    static const std::map<std::string, const char*> kBadges = {{"NEW", "new_flag.png"},
                                                               {"POPULAR", "most_popular_flag.png"},
                                                               {"VARIANCE", "high_variance_flag.png"},
                                                               {"WINRATE", "high_winrate_flag.png"}};
    // A badge name not in the table, including an empty one, leaves the cabinet without a flag.
    const auto picture = kBadges.find(badge);
    if (picture == kBadges.end()) {
        return;
    }
    if (engine::Sprite* flag = frameSprite(picture->second, m_panel, {775, 655})) {
        // The pivot is near the flag's upper left corner, so the rotation swings the rest of the
        // picture around that point.
        flag->setAnchorPoint({0.1f, 0.9f});
        flag->setRotation(25);
    }
}

void BasicSlots::betSelect() {
    // Refused during a spin and during auto spin, so the bet cannot change between the moment it
    // is taken and the end of the round.
    if (!m_canBet || m_autoSpin != 0 || !m_betRangeView) {
        return;
    }
    m_betOpenBtn->setEnabled(false);
    m_betCloseSprite->setVisible(true);
    m_betRangeView->showBetRange();
    // Both openers are disabled while the list is shown; dismissBetRange undoes this whether a bet
    // was picked or cancelled.
    m_betLabelBtn->setEnabled(false);
}

void BasicSlots::dismissBetRange() {
    m_betLabelBtn->setEnabled(true);
    m_betOpenBtn->setEnabled(true);
    m_betCloseSprite->setVisible(false);
    m_betRangeView->stopAllActions();
}

void BasicSlots::openStoreForShortCoins() {
    engine::log("not enough coins: %lld for a bet of %lld", DataCenter::getInstance()->getCoin(),
                static_cast<long long>(totalBetPerSpin()));
    m_displayScreen->setMsg(kShortCoinsMessage);
    // A second press while the notice shows opens one store, not two.
    stopActionByTag(kStoreActionTag);
    engine::Action* open = runAction(engine::Sequence::create(engine::DelayTime::create(kShortCoinsNoticeSeconds),
                                                              engine::CallFunc::create([] {
                                                                  if (StoreDialog* store = StoreDialog::create()) {
                                                                      store->show();
                                                                  }
                                                              })));
    open->setTag(kStoreActionTag);
}

void BasicSlots::spinAction() {
    if (m_isSpinning) {
        return;
    }
    if (m_bet <= 0) {
        engine::log("BasicSlots: no bet to spin with");
        return;
    }
    DataCenter* data = DataCenter::getInstance();
    if (data->getCoin() < totalBetPerSpin()) {
        openStoreForShortCoins();
        if (m_autoSpin) {
            stopAutoSpin();
        }
        return;
    }
    lockSpin();
    onSpin();
    if (data->countSpinForInterstitial()) {
        PlatformAPI::showAppLovin();
    }
    SoundManager* sound = SoundManager::getInstance();
    m_spinSoundId = sound->playSpin();
    sound->stopSound(m_winSoundId);
    m_spinTotalBet = totalBetPerSpin();
    data->setCoin(data->getCoin() - totalBetPerSpin());
    syncAccount();
    m_displayScreen->setMsg("Good Luck");
    // The last spin's celebration goes first: closing, it lands its amount in the WIN box.
    m_winStage->clear();
    m_winLabel->stopActionByTag(kWinCountActionTag);
    m_winLabel->setValue(0);
    clearWinHighlights();
    for (SlotsColumn* column : m_columns) {
        column->start();
    }
    m_isSpinning = true;
}

void BasicSlots::hurryOrLeaveCelebration() { m_winStage->onPlayerInput(m_canSpin); }

void BasicSlots::countWin(long long win, float seconds) {
    m_winLabel->stopActionByTag(kWinCountActionTag);
    engine::Action* count = m_winLabel->runAction(CCNumberTo::create(seconds, win));
    count->setTag(kWinCountActionTag);
}

void BasicSlots::announceWin(long long win) { m_displayScreen->setMsg("WIN " + CustomUtil::formatNumber(win)); }

void BasicSlots::clearWinHighlights() {
    m_effectLayer->removeAllChildren();
    m_paylineLight->dim();
}

void BasicSlots::lightPayline(const engine::Sprite* marker) { m_paylineLight->light(m_payline, marker); }

// A delayed unlock is stopped first, because it would otherwise open the buttons in the middle of
// the new round.
void BasicSlots::lockSpin() {
    stopActionByTag(kUnlockActionTag);
    m_canSpin = m_canBet = m_canPrev = m_canNext = false;
}

void BasicSlots::unlockSpin(float delay) {
    const auto unlock = [this] { m_canSpin = m_canBet = m_canPrev = m_canNext = true; };
    // Practically zero means now, without an action, so the flags are already open when the call
    // returns. A longer delay runs as a tagged action, which a lockSpin in the meantime cancels.
    if (delay < 0.0001f) {
        unlock();
        return;
    }
    engine::Action* later =
        runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create(unlock)));
    later->setTag(kUnlockActionTag);
}

// Packs the outcome for _onCheckFinished: "won" is present in either case, "delay" only if the
// caller gave one. A win of 0 counts as a loss, while a win smaller than the bet still counts as
// won.
void BasicSlots::onCheckFinished(long long win, engine::Float* delay) {
    engine::log("%lld", win);
    engine::Dictionary* check = engine::Dictionary::create();
    check->setObject(engine::Bool::create(win > 0), "won");
    if (delay) {
        check->setObject(delay, "delay");
    }
    if (win > totalBetPerSpin()) {
        engine::log("showRate");
    }
    _onCheckFinished(check);
}

void BasicSlots::_onCheckFinished(engine::Dictionary* check) {
    m_isSpinning = false;
    if (!m_autoSpin) {
        unlockSpin(0);
        return;
    }
    if (DataCenter::getInstance()->getCoin() < totalBetPerSpin()) {
        openStoreForShortCoins();
        unlockSpin(0);
        stopAutoSpin();
        return;
    }
    m_canSpin = true;
    float pause = kAutoSpinLossPause;
    if (const auto* given = check->objectForKeyAs<engine::Float>("delay")) {
        pause = given->getValue();
    } else if (const auto* won = check->objectForKeyAs<engine::Bool>("won"); won && won->getValue()) {
        pause = kAutoSpinWinPause;
    }
    engine::log("delay = %.2f", pause);
    engine::Action* next = runAction(engine::Sequence::create(
        engine::DelayTime::create(pause), engine::CallFunc::create([this] { continueAutoSpin(); })));
    next->setTag(kAutoSpinActionTag);
}

// Looks at m_autoSpin again because it can change during the pause. If a spin started by hand is
// already running, nothing happens here and the end of that round unlocks the buttons.
void BasicSlots::continueAutoSpin() {
    if (m_autoSpin) {
        spinAction();
    } else if (!m_isSpinning) {
        // Turned off by a machine button during the pause: nothing else would unlock them.
        unlockSpin(0);
    }
}

void BasicSlots::stopAutoSpin() {
    m_autoSpin = 0;
    PlatformAPI::idleTimerDisabled(false);
    showAutoSpinPictures();
    showSpin();
}

// Shows the state held in m_autoSpin and does not change it, so it has to be called after the flag
// has been set.
void BasicSlots::showAutoSpinPictures() {
    if (m_autoSpin) {
        m_autoSpinBtn->setBackgroundImage(
            buttonPictures("autospin_btn_on.png", "autospin_btn_on_press.png", "autospin_btn_normal.png"), true);
    } else {
        m_autoSpinBtn->setBackgroundImage(
            buttonPictures("autospin_btn_normal.png", "autospin_btn_normal_press.png", "autospin_btn_normal.png"),
            true);
    }
}
