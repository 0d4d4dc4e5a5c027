#include "Dialog/StoreDialog.h"

#include <algorithm>
#include <cstdio>

#include "Data/CustomUtil.h"
#include "Data/DataCenter.h"
#include "Dialog/DialogParts.h"
#include "Widget/SheetFrames.h"
#include "Platform/PlatformAPI.h"
#include "Platform/SoundManager.h"
#include "Widget/GGButton.h"
#include "Widget/NodeBounds.h"
#include "engine/base/Log.h"
#include "engine/scene/KeypadDispatcher.h"
#include "engine/graphics/SpriteFrameCache.h"

using namespace engine;

namespace {

constexpr const char* kCellFrame = "store_cell.png";
constexpr const char* kFocusedCellFrame = "store_cell_highlight.png";
// Package 0 sits at y 104 and each later one 72 higher, so the last of five is at 104 + 4 * 72 =
// 392.
constexpr float kFirstRowY = 104.0f;
constexpr float kRowStep = 72.0f;
constexpr float kLabelFontSize = 27.0f;

constexpr Color3B kPercentColor{247, 197, 25};
constexpr Color3B kTotalColor{236, 197, 1};
constexpr Color3B kPriceColor{151, 151, 151};
constexpr Color3B kFocusedTextColor{67, 18, 0};
constexpr Color3B kFocusedPriceColor{251, 216, 124};

// Truncated, as the store has always shown it; a package of no coins shows 0%.
int bonusPercent(const PayInfo& package) {
    if (package.coins <= 0) {
        return 0;
    }
    // Divided as double so the fraction lasts until the final cast: 3 coins with a bonus of 2 give
    // 66.67, shown as 66.
    return static_cast<int>(static_cast<double>(package.bonusCoins) / package.coins * 100);
}

void setFrame(Sprite* sprite, const char* frameName) {
    // An unknown frame name leaves the sprite with the picture it has.
    if (SpriteFrame* frame = SpriteFrameCache::shared().spriteFrameByName(frameName)) {
        sprite->setSpriteFrame(frame);
    }
}

}  // namespace

StoreDialog* StoreDialog::create() { return createAutoreleased<StoreDialog>(); }

bool StoreDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    m_focusIndex = 0;
    // Loaded before any sprite is made, because the frames below are looked up by name.
    SpriteFrameCache::shared().addSpriteFramesWithFile("ui/store_dialog.plist", "ui/store_dialog.pvr.ccz");
    Node* content = getContentNode();
    sheet_frames::addFrame(content, "store_bg.png", {480, 320});
    m_rowsLayer = Layer::create();
    m_rowsLayer->setContentSize({kContentWidth, kContentHeight});
    // With its anchor in use, the layer is centred on the content and its origin falls on the
    // content's, so row positions read as content coordinates.
    m_rowsLayer->setIgnoreAnchorPointForPosition(false);
    m_rowsLayer->setAnchorPoint({0.5f, 0.5f});
    m_rowsLayer->setPosition(480, 320);
    content->addChild(m_rowsLayer);
    sheet_frames::addFrame(content, "store_free_flag.png", {361, 513});
    m_innerLayer = Layer::create();
    m_innerLayer->setContentSize({kContentWidth, kContentHeight});
    m_rowsLayer->addChild(m_innerLayer);

    m_closeButton = GGButton::create("dlg_x_btn.png", true);
    m_closeButton->addHandler(ControlEvent::TouchUpInside, [this](ButtonControl*, ControlEvent) { closeAction(); });
    m_closeButton->setPosition(898, 584);
    content->addChild(m_closeButton, 10);
    m_closeButton->setVisible(true);

    showCoinsView();
    setKeypadEnabled(true);
    return true;
}

void StoreDialog::showCoinsView() {
    m_innerLayer->removeAllChildren();
    // Built again from scratch, so a second call does not stack rows.
    for (Sprite* row : m_rows) {
        row->removeFromParent();
    }
    m_rows.clear();
    // These labels were children of the rows just removed, so their pointers must go too.
    for (auto* list : {&m_coinsLabels, &m_totalLabels, &m_priceLabels, &m_plusLabels, &m_equalLabels, &m_percentLabels}) {
        list->clear();
    }
    const std::size_t packages = DataCenter::getInstance()->m_payInfos.size();
    for (std::size_t i = 0; i < packages; ++i) {
        addRow(static_cast<int>(i));
    }
    // Built bottom-up, focused top-down.
    for (auto* list : {&m_coinsLabels, &m_totalLabels, &m_priceLabels, &m_plusLabels, &m_equalLabels, &m_percentLabels}) {
        std::reverse(list->begin(), list->end());
    }
    // Rows and labels must be reversed together or they stop matching. With three packages the
    // tags go from 35040, 35041, 35042 to 35042, 35041, 35040, and index 0 is the row at y 248.
    std::reverse(m_rows.begin(), m_rows.end());
    changeIndex();
}

// Adds one row and one entry to each label list, which keeps them the same length for changeIndex.
void StoreDialog::addRow(int index) {
    const PayInfo& package = DataCenter::getInstance()->m_payInfos[static_cast<std::size_t>(index)];
    Sprite* row = Sprite::createWithSpriteFrameName(kCellFrame);
    // An empty sprite stands in when the frame is missing, so the package still gets its row, tag
    // and labels.
    if (!row) {
        row = Sprite::create();
    }
    row->setTag(kRowTagBase + index);
    row->setPosition(480, kFirstRowY + kRowStep * static_cast<float>(index));
    m_rowsLayer->addChild(row);
    m_rows.push_back(row);

    // Above the coin it overlaps, so the badge reads.
    if (package.flag == "popular") {
        sheet_frames::addFrame(row, "store_popular_flag.png", {37, 38}, 1);
    } else if (package.flag == "value") {
        sheet_frames::addFrame(row, "store_best_flag.png", {37, 38}, 1);
    }

    // Cut to a whole number: a row 71 high gives 33.5, and the labels sit at 33.
    const float y = static_cast<float>(static_cast<int>(row->getContentSize().height / 2 - 2));
    const auto addLabel = [&](const std::string& text, float x, const Color3B& color) {
        Label* label = Label::create(text, "Arial", kLabelFontSize);
        label->setPosition(x, y);
        label->setColor(color);
        row->addChild(label);
        return label;
    };
    // Room for the longest int: 11 characters, the percent sign and the terminator make 13.
    char percent[16];
    std::snprintf(percent, sizeof percent, "%d%%", bonusPercent(package));

    sheet_frames::addFrame(row, "store_coin.png", {35, y});
    m_coinsLabels.push_back(addLabel(CustomUtil::formatCoins(package.coins), 110, colors::white));
    m_plusLabels.push_back(addLabel("+", 178, colors::white));
    m_percentLabels.push_back(addLabel(percent, 303, kPercentColor));
    m_equalLabels.push_back(addLabel("=", 395, colors::white));
    sheet_frames::addFrame(row, "store_coin.png", {460, y});
    // Widened before the addition, so two large amounts are not summed in a narrower type.
    m_totalLabels.push_back(addLabel(
        CustomUtil::formatNumber(static_cast<long long>(package.coins) + package.bonusCoins), 550, kTotalColor));
    m_priceLabels.push_back(addLabel("$" + package.price, 740, kPriceColor));
}

// Repaints every row instead of tracking the old focus, so it also serves right after a rebuild.
// It must run after each change of m_focusIndex.
void StoreDialog::changeIndex() {
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const bool focused = static_cast<int>(i) == m_focusIndex;
        setFrame(m_rows[i], focused ? kFocusedCellFrame : kCellFrame);
        const Color3B text = focused ? kFocusedTextColor : colors::white;
        m_coinsLabels[i]->setColor(text);
        m_plusLabels[i]->setColor(text);
        m_equalLabels[i]->setColor(text);
        m_totalLabels[i]->setColor(focused ? kFocusedTextColor : kTotalColor);
        m_priceLabels[i]->setColor(focused ? kFocusedPriceColor : kPriceColor);
    }
}

void StoreDialog::buyAction(Node* row) {
    const std::vector<PayInfo>& packages = DataCenter::getInstance()->m_payInfos;
    const int index = row->getTag() - kRowTagBase;
    // The list is read again at purchase time, so a tag that no longer matches a package is logged
    // and nothing is bought.
    if (index < 0 || static_cast<std::size_t>(index) >= packages.size()) {
        log("StoreDialog: no package for row %d", index);
        return;
    }
    const PayInfo& package = packages[static_cast<std::size_t>(index)];
    log("payid=%s", package.productId.c_str());
    PlatformAPI::buyItem(package.productId, DataCenter::getInstance()->m_playerId);
}

void StoreDialog::closeAction() {
    // A dialog never shown leaves at once in dismiss(); it must outlive the rest of this call.
    const RefPtr<StoreDialog> keepAlive(this);
    SoundManager::getInstance()->playClick();
    dismiss();
    // Hidden at once, so it can't be pressed again while the exit animation plays.
    m_closeButton->setVisible(false);
}

void StoreDialog::keypadPress(int keyCode) {
    const int rows = static_cast<int>(m_rows.size());
    switch (keyCode) {
        case keys::kUp:
            // The focus stops at either end and does not wrap.
            m_focusIndex = std::max(m_focusIndex - 1, 0);
            changeIndex();
            break;
        case keys::kDown:
            // The outer max covers an empty store: with 0 rows, min(0 + 1, -1) gives -1, which is
            // raised to 0. With three rows and the focus on 2, min(3, 2) keeps it at 2.
            m_focusIndex = std::max(std::min(m_focusIndex + 1, rows - 1), 0);
            changeIndex();
            break;
        case keys::kCenter:
            if (rows > 0) {
                buyAction(m_rows[static_cast<std::size_t>(m_focusIndex)]);
            }
            // Runs with or without a row to buy, so centre closes an empty store too.
            dismiss();
            break;
        case keys::kBack:
            dismiss();
            break;
        default:
            break;
    }
}

int StoreDialog::rowAt(const Vec2& worldPoint) const {
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const Size size = m_rows[i]->getContentSize();
        if (node_bounds::worldRect(*m_rows[i], {0, 0, size.width, size.height}).containsPoint(worldPoint)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void StoreDialog::focusRowAt(const Vec2& worldPoint) {
    const int row = rowAt(worldPoint);
    if (row < 0 || row == m_focusIndex || isDismissing()) {
        return;
    }
    m_focusIndex = row;
    changeIndex();
}

bool StoreDialog::onTouchBegan(const Vec2& worldPoint) {
    focusRowAt(worldPoint);
    return Dialog::onTouchBegan(worldPoint);
}

void StoreDialog::onTouchEnded(const Vec2& worldPoint) {
    Dialog::onTouchEnded(worldPoint);
    if (isDismissing()) {
        return;
    }
    const int row = rowAt(worldPoint);
    if (row < 0) {
        return;
    }
    m_focusIndex = row;
    changeIndex();
    buyAction(m_rows[static_cast<std::size_t>(row)]);
    dismiss();
}

bool StoreDialog::onPointerHover(const Vec2& worldPoint) {
    focusRowAt(worldPoint);
    return Dialog::onPointerHover(worldPoint);
}

void StoreDialog::dialogWillAppear() {
    setDialogShowing(true);
    log("StoreDialog: %zu packages", m_rows.size());
}

// Gives back the flag taken in dialogWillAppear; a missed call would leave the shared count too
// high.
void StoreDialog::dialogDidDisappear() { setDialogShowing(false); }
