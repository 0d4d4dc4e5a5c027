#include "Scene/GameScene/SlotsLayer/BetRangeView.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "Data/DataCenter.h"
#include "Platform/SoundManager.h"
#include "Widget/CounterFont.h"
#include "Widget/GGButton.h"
#include "Widget/NumberLabel.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Composite.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Move.h"
#include "engine/director/Director.h"
#include "engine/graphics/Sprite.h"

namespace {

const char* const kFrameName = "bet_range_bg2.png";
const engine::Size kRowSize{190, 30};
constexpr engine::Color3B kHoveredRowColor{255, 214, 64};

}  // namespace

BetRangeView* BetRangeView::create(int lines) { return engine::createAutoreleased<BetRangeView>(lines); }

bool BetRangeView::init(int lines) {
    if (!Layer::init()) {
        return false;
    }
    m_lines = lines;
    m_isDismissing = false;
    setVisible(false);
    return true;
}

void BetRangeView::showBetRange() {
    m_isDismissing = false;
    removeAllChildren();
    m_content = nullptr;

    const engine::Size window = engine::Director::shared().getWinSize();
    GGButton* catcher = GGButton::create();
    catcher->setTag(kCatcherTag);
    catcher->setPreferredSize({960, 640});
    catcher->setPosition(480, 320);
    catcher->addHandler(engine::ControlEvent::TouchDown, [this](engine::ButtonControl*, engine::ControlEvent) {
        dismissBetRange();
    });
    addChild(catcher);

    const std::vector<int>& bets = DataCenter::getInstance()->m_bets;
    const int rows = std::min(static_cast<int>(bets.size()), kMaxRows);

    m_content = engine::Layer::create();
    m_content->setContentSize({960, 640});
    m_content->setIgnoreAnchorPointForPosition(false);
    m_content->setAnchorPoint({0.5f, 0.5f});
    m_content->setPosition(window.width / 2, window.height / 2);
    addChild(m_content);

    if (engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName(kFrameName)) {
        const float frameWidth = frame->getContentSize().width;
        frame->setPosition(m_content->getContentSize().width / 2 - 15, 70.0f - static_cast<float>(kMaxRows - rows) * 30.0f);
        m_content->addChild(frame);
        for (int m = 0; m < rows; ++m) {
            GGButton* row = GGButton::create();
            row->setPreferredSize(kRowSize);
            row->setTag(kFirstRowTag + m);
            row->setPosition(frameWidth / 2, static_cast<float>((m + 22) + (m - rows + kMaxRows) * 30));
            row->addHandler(engine::ControlEvent::TouchDown, [this](engine::ButtonControl* sender, engine::ControlEvent) {
                betSelectAction(static_cast<GGButton*>(sender));
            });
            // The bets in the face and size of the machine's TOTAL BET, which they set.
            NumberLabel* amount = NumberLabel::create(bets[static_cast<std::size_t>(m)], kCounterFont, kCounterFontSize,
                                                      "", "", NUMBER_DOLLAR);
            amount->setPosition(kRowSize.width / 2, kRowSize.height / 2);
            row->addChild(amount);
            // The rows have no picture of their own: the amount lights while the pointer is on it.
            row->addHandler(engine::ControlEvent::PointerEntered,
                            [amount](engine::ButtonControl*, engine::ControlEvent) { amount->setColor(kHoveredRowColor); });
            row->addHandler(engine::ControlEvent::PointerLeft, [amount, rest = amount->getColor()](engine::ButtonControl*, engine::ControlEvent) {
                amount->setColor(rest);
            });
            frame->addChild(row);
        }
    }

    setVisible(true);
    m_content->runAction(engine::MoveBy::create(kSlideSeconds, {0, kSlideDistance}));
}

void BetRangeView::betSelectAction(GGButton* button) {
    // A row touched while the list already slides down must not report a second time.
    if (m_isDismissing || !button || !m_content) {
        return;
    }
    const std::vector<int>& bets = DataCenter::getInstance()->m_bets;
    const int m = button->getTag() - kFirstRowTag;
    if (m < 0 || m >= static_cast<int>(bets.size())) {
        return;
    }
    m_isDismissing = true;
    SoundManager::getInstance()->playClick();
    const int bet = bets[static_cast<std::size_t>(m)];
    slideDown([this, bet] {
        if (m_delegate) {
            m_delegate->onBetSelected(bet);
        }
    });
}

void BetRangeView::dismissBetRange() {
    if (m_isDismissing || !m_content) {
        return;
    }
    m_isDismissing = true;
    slideDown([this] {
        if (m_delegate) {
            m_delegate->onBetCanceled();
        }
    });
}

// The actions run on the content layer, so Hide leaves the view itself visible; getContent() tells
// whether the list is open. The report runs while m_content is still set.
void BetRangeView::slideDown(std::function<void()> report) {
    m_content->runAction(engine::Sequence::create(
        engine::MoveBy::create(kSlideSeconds, {0, -kSlideDistance}), engine::Hide::create(),
        engine::CallFunc::create(std::move(report)), engine::DelayTime::create(kEmptyAfterSeconds),
        engine::CallFunc::create([this] {
            m_content = nullptr;
            removeAllChildren();
        })));
}
