#include "Dialog/BonusCollectDialog.h"

#include "Data/CustomUtil.h"
#include "Data/DataCenter.h"
#include "Dialog/DialogParts.h"
#include "Widget/SheetFrames.h"
#include "Widget/ColorTTFLabel.h"
#include "Widget/GGButton.h"
#include "engine/scene/KeypadDispatcher.h"

using namespace engine;

namespace {

constexpr Color3B kNumberColor{247, 197, 25};

}  // namespace

BonusCollectDialog* BonusCollectDialog::create(BonusCollectDialogDelegate* delegate, long long total) {
    return createAutoreleased<BonusCollectDialog>(delegate, total);
}

bool BonusCollectDialog::init(BonusCollectDialogDelegate* delegate, long long total) {
    if (!Dialog::init()) {
        return false;
    }
    m_delegate = delegate;
    Node* background = sheet_frames::addFrame(getContentNode(), "daily_bonus_collect_bg.png", {480, 320});
    if (!background) {
        background = getContentNode();
    }
    const Size size = background->getContentSize();

    Label* amount = Label::create("$ " + CustomUtil::formatCoins2(total), "Arial", 40);
    amount->setPosition(size.width / 2, size.height - 143);
    background->addChild(amount);

    ColorTTFLabel* tomorrow = ColorTTFLabel::create("Arial", 30);
    tomorrow->appendString(colors::white, "Come back tomorrow to pick ");
    const int picksTomorrow = DataCenter::getInstance()->m_dayNextBonusCnt;
    tomorrow->appendString(kNumberColor, std::to_string(picksTomorrow));
    tomorrow->appendString(colors::white, " " + CustomUtil::nounFor(picksTomorrow, "prize", "prizes") + "!");
    tomorrow->setPosition(size.width / 2, 200);
    background->addChild(tomorrow);

    m_collectButton = GGButton::create("daily_collect_btn.png", true);
    m_collectButton->setTag(kCollectButtonTag);
    m_collectButton->setPosition(size.width / 2, 60);
    m_collectButton->addHandler(ControlEvent::TouchUpInside,
                                [this](ButtonControl*, ControlEvent) { collectBonusAction(m_collectButton); });
    background->addChild(m_collectButton);
    m_buttonFocus.attach({m_collectButton}, 0);

    setKeypadEnabled(true);
    return true;
}

void BonusCollectDialog::collectBonusAction(GGButton* button) {
    // One collect per total, whether by key or by touch.
    if (!button->isEnabled()) {
        return;
    }
    // A dialog never shown leaves at once in dismiss(); it must outlive the rest of this call.
    const RefPtr<BonusCollectDialog> keepAlive(this);
    // Disabled before dismiss(), so a second key press or touch while the dialog closes stops at
    // the check above and cannot notify the delegate twice.
    button->setEnabled(false);
    dismiss();
    if (m_delegate) {
        m_delegate->onCollect();
    }
}

void BonusCollectDialog::keypadPress(int keyCode) {
    if (keyCode == keys::kCenter) {
        m_buttonFocus.pressFocused();
    }
}

void BonusCollectDialog::dialogWillAppear() { setDialogShowing(true); }

void BonusCollectDialog::dialogDidDisappear() { setDialogShowing(false); }
