#include "Dialog/DailyBonusDialog.h"

#include <algorithm>

#include "Data/CustomUtil.h"
#include "Data/DataCenter.h"
#include "Dialog/BonusCollectDialog.h"
#include "Dialog/ConnectionErrorDialog.h"
#include "Dialog/DialogParts.h"
#include "Widget/SheetFrames.h"
#include "Platform/SoundManager.h"
#include "Widget/ColorTTFLabel.h"
#include "Widget/GGButton.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/KeypadDispatcher.h"
#include "engine/events/NotificationCenter.h"
#include "engine/graphics/SpriteFrameCache.h"

using namespace engine;

namespace {

constexpr const char* kSilverCup = "silver_cup.png";
constexpr const char* kGoldenCup = "golden_cup.png";
constexpr Color3B kNumberColor{247, 197, 25};
constexpr float kCupLayerWidth = 720.0f;
constexpr float kCupLayerHeight = 340.0f;
// A prize under its cup, read from the sofa.
constexpr float kAmountFontSize = 20.0f;

}  // namespace

DailyBonusDialog* DailyBonusDialog::create() { return createAutoreleased<DailyBonusDialog>(); }

bool DailyBonusDialog::init() {
    // The data comes first: without prizes no dialog is built, and initMessage needs m_picksLeft
    // already set.
    if (!initDataArray() || !Dialog::init()) {
        return false;
    }
    // Must be loaded before any frame is looked up by name, including the cup whose size setCups
    // measures.
    SpriteFrameCache::shared().addSpriteFramesWithFile("ui/daily_bonus.plist", "ui/daily_bonus.pvr.ccz");
    Node* content = getContentNode();
    sheet_frames::addFrame(content, "daily_bonus_bg.png", {480, 320});
    sheet_frames::addFrame(content, "dailycollect_title.png", {480, 539});
    sheet_frames::addFrame(content, "dlg_line.png", {480, 494});
    initMessage(480, 482);

    m_cupLayer = Layer::create();
    m_cupLayer->setContentSize({kCupLayerWidth, kCupLayerHeight});
    // A layer is otherwise placed by its lower left corner; with this off and the anchor in the
    // middle, the position below is its centre.
    m_cupLayer->setIgnoreAnchorPointForPosition(false);
    m_cupLayer->setAnchorPoint({0.5f, 0.5f});
    m_cupLayer->setPosition(480, 442 - 215);
    content->addChild(m_cupLayer);
    setCups();

    m_focusColumn = 0;
    m_focusRow = 0;
    // Needs the cups from setCups, as it indexes m_cups directly.
    showFocus();
    setKeypadEnabled(true);
    return true;
}

bool DailyBonusDialog::initDataArray() {
    const DataCenter& data = *DataCenter::getInstance();
    if (data.m_dayBonus.empty()) {
        return false;
    }
    // Never more picks than prizes or cups. As each pick draws one amount, the prize pool cannot
    // run dry while picks are left.
    m_picksLeft = static_cast<int>(std::min<std::size_t>(data.m_dayBonus.size(), kCupCount));
    // Copies, because openCup erases what it draws and DataCenter must keep its lists.
    m_prizePool = data.m_dayBonus;
    m_missPool = data.m_dayMissBonus;
    m_total = 0;
    return true;
}

void DailyBonusDialog::initMessage(float x, float y) {
    const DataCenter& data = *DataCenter::getInstance();
    ColorTTFLabel* days = ColorTTFLabel::create("Arial", 32);
    days->appendString(colors::white, "You've logged in for ");
    days->appendString(kNumberColor, std::to_string(data.m_dayLevel));
    days->appendString(colors::white, " consecutive " + CustomUtil::nounFor(data.m_dayLevel, "day", "days"));
    days->setPosition(x, y);
    getContentNode()->addChild(days);

    ColorTTFLabel* picks = ColorTTFLabel::create("Arial", 32);
    picks->appendString(colors::white, "Pick ");
    picks->appendString(kNumberColor, std::to_string(m_picksLeft));
    picks->appendString(colors::white, " " + CustomUtil::nounFor(m_picksLeft, "prize", "prizes") + " now!");
    picks->setPosition(x, y - 40);
    getContentNode()->addChild(picks);
}

void DailyBonusDialog::setCups() {
    const SpriteFrame* frame = SpriteFrameCache::shared().spriteFrameByName(kSilverCup);
    const Size cup = frame ? frame->originalSize() : Size(100, 100);
    const float spacing = (kCupLayerWidth - 120 - kColumns * cup.width) / (kColumns - 1);
    m_picked.reset();
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const int index = row * kColumns + column;
            GGButton* button = GGButton::create(kSilverCup, true);
            button->setTag(kCupTagBase + index);
            button->setPosition(cup.width / 2 + 60 + static_cast<float>(column) * (cup.width + spacing),
                                cup.height / 2 + 20 + static_cast<float>(row) * (cup.height + 10));
            button->addHandler(ControlEvent::TouchUpInside, [this, button](ButtonControl*, ControlEvent) {
                collectAction(button);
            });
            button->addHandler(ControlEvent::PointerEntered, [this, index](ButtonControl*, ControlEvent) { focusCup(index); });
            m_cupLayer->addChild(button);
            m_cups.push_back(button);
        }
    }
}

// Repaints all cups from scratch, so the cup that lost the focus turns silver again. The focused
// one comes last and is golden whether picked or not.
void DailyBonusDialog::showFocus() {
    for (GGButton* cup : m_cups) {
        cup->setBackgroundImage(kSilverCup, true);
    }
    for (int i = 0; i < kCupCount; ++i) {
        if (isPicked(i)) {
            m_cups[static_cast<std::size_t>(i)]->setBackgroundImage(kGoldenCup, true);
        }
    }
    m_cups[static_cast<std::size_t>(getFocusedCupIndex())]->setBackgroundImage(kGoldenCup, true);
}

void DailyBonusDialog::focusCup(int index) {
    if (m_collectDialogUp || m_collectRequest) {
        return;
    }
    m_focusColumn = index % kColumns;
    m_focusRow = kRows - 1 - index / kColumns;
    showFocus();
}

int DailyBonusDialog::openCup(int index, const char* frameName, std::vector<int>& pool) {
    GGButton* button = m_cups[static_cast<std::size_t>(index)];
    button->setVisible(false);
    Sprite* cup = sheet_frames::addFrame(m_cupLayer, frameName, button->getPosition());
    Node* holder = cup ? static_cast<Node*>(cup) : m_cupLayer;
    Sprite* box = sheet_frames::addFrame(holder, "result_box.png", {holder->getContentSize().width / 2, 30});
    int value = 0;
    std::string text;
    if (!pool.empty()) {
        const std::size_t drawn = CustomUtil::randNum() % pool.size();
        value = pool[drawn];
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(drawn));
        text = "$ " + CustomUtil::formatCoins2(value);
    } else {
        // A short miss list leaves the rest of the cups open and empty.
        log("DailyBonusDialog: no amount left for cup %d", index);
    }
    Label* amount = Label::create(text, "Arial", kAmountFontSize);
    if (box) {
        amount->setPosition(box->getContentSize().width / 2, box->getContentSize().height / 2);
        box->addChild(amount);
    } else {
        amount->setPosition(holder->getContentSize().width / 2, 30);
        holder->addChild(amount);
    }
    m_amountLabels[static_cast<std::size_t>(index)] = amount;
    return value;
}

// Shared by touch and the centre key. The check drops presses after the last pick, on an already
// opened cup or with a foreign tag, so the total grows once per cup.
void DailyBonusDialog::collectAction(GGButton* cup) {
    const int index = cup->getTag() - kCupTagBase;
    if (m_picksLeft <= 0 || index < 0 || index >= kCupCount || isPicked(index)) {
        return;
    }
    SoundManager::getInstance()->playSound("sound/click_cup");
    m_picked.set(static_cast<std::size_t>(index));
    m_total += openCup(index, kGoldenCup, m_prizePool);
    --m_picksLeft;
    if (m_picksLeft == 0) {
        // Run on the cup layer, as are the later steps, so that dialogWillDisappear can stop the
        // whole chain at one place.
        m_cupLayer->runAction(
            Sequence::create(DelayTime::create(kRevealDelay), CallFunc::create([this] { StartShowEmptyCup(); })));
    }
}

void DailyBonusDialog::StartShowEmptyCup() {
    for (int i = 0; i < kCupCount; ++i) {
        if (!isPicked(i)) {
            // The delay follows the cup's index, not its turn: if cups 0 to 2 were picked, cup 3
            // still waits three steps.
            m_cupLayer->runAction(Sequence::create(DelayTime::create(static_cast<float>(i) * kRevealStep),
                                                   CallFunc::create([this, i] { showEmptyCup(i); })));
        }
    }
    // Counted from now like the reveals, not from the last of them, so kCollectDialogDelay has to
    // cover the highest cup index times kRevealStep for all cups to open first.
    m_cupLayer->runAction(
        Sequence::create(DelayTime::create(kCollectDialogDelay), CallFunc::create([this] { showCollectDlg(); })));
}

// The drawn amount is shown but not added to m_total, as this cup was not picked.
void DailyBonusDialog::showEmptyCup(int index) { openCup(index, kSilverCup, m_missPool); }

void DailyBonusDialog::showCollectDlg() {
    if (BonusCollectDialog* dialog = BonusCollectDialog::create(this, m_total)) {
        m_collectDialogUp = true;
        dialog->show();
        log("DailyBonusDialog: collect dialog shown, total %lld", static_cast<long long>(m_total));
    }
}

void DailyBonusDialog::keypadPress(int keyCode) {
    // From the collect dialog until the answer, the keys are the collect dialog's, and back must
    // not drop an answer that credits the player.
    if (m_collectDialogUp || m_collectRequest) {
        return;
    }
    switch (keyCode) {
        case keys::kBack:
            dismiss();
            return;
        case keys::kCenter:
            collectAction(m_cups[static_cast<std::size_t>(getFocusedCupIndex())]);
            return;
        case keys::kUp:
            // Movement stops at the edges instead of wrapping round.
            m_focusRow = std::max(m_focusRow - 1, 0);
            break;
        case keys::kDown:
            m_focusRow = std::min(m_focusRow + 1, kRows - 1);
            break;
        case keys::kLeft:
            m_focusColumn = std::max(m_focusColumn - 1, 0);
            break;
        case keys::kRight:
            m_focusColumn = std::min(m_focusColumn + 1, kColumns - 1);
            break;
        default:
            return;
    }
    showFocus();
}

// Hands the key block over from the dialog flag to the pending request. If no request can be
// created, neither holds and back works again.
void DailyBonusDialog::onCollect() {
    m_collectDialogUp = false;
    if (m_collectRequest) {
        m_collectRequest->cancel();
    }
    m_collectRequest = CollectDailyBonusAPI::create(this);
    if (m_collectRequest) {
        m_collectRequest->start();
    }
}

void DailyBonusDialog::forgetRequest() { m_collectRequest.reset(); }

void DailyBonusDialog::requestFinished(GGHTTPRequest* request) {
    if (request != m_collectRequest.get()) {
        return;
    }
    if (m_collectRequest->m_success) {
        NotificationCenter::shared().postNotification("updateAccount");
        NotificationCenter::shared().postNotification("creditChange");
    } else if (ConnectionErrorDialog* error = ConnectionErrorDialog::create(kConnectErrorDailyBonus, nullptr, GameService::Account)) {
        error->show();
    }
    forgetRequest();
    delayDismiss(kCloseDelay);
}

void DailyBonusDialog::requestFailed(GGHTTPRequest* request) {
    if (request != m_collectRequest.get()) {
        return;
    }
    // RETRY sends the collection again: the cups are open and the prize stays the player's.
    CallFunc* retry = CallFunc::create([this] { onCollect(); });
    if (ConnectionErrorDialog* error = ConnectionErrorDialog::create(kConnectErrorNetwork, retry, GameService::Account)) {
        error->show();
    }
    forgetRequest();
}

void DailyBonusDialog::dialogWillAppear() { setDialogShowing(true); }

void DailyBonusDialog::dialogWillDisappear() {
    // A board closed during the reveal opens no more cups and no collect dialog.
    m_cupLayer->stopAllActions();
}

void DailyBonusDialog::dialogDidDisappear() {
    setDialogShowing(false);
    // The keys are the game scene's again: what a script driving the game waits for.
    log("DailyBonusDialog: closed");
}

void DailyBonusDialog::onExit() {
    // Cancelled because the request was created with this board as its receiver, which is now
    // leaving the scene.
    if (m_collectRequest) {
        m_collectRequest->cancel();
        forgetRequest();
    }
    m_prizePool.clear();
    m_missPool.clear();
    Dialog::onExit();
}
