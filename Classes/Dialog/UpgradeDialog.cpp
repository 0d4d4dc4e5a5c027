#include "Dialog/UpgradeDialog.h"

#include "Data/CustomUtil.h"
#include "Dialog/DialogParts.h"
#include "Platform/PlatformAPI.h"
#include "Platform/SoundManager.h"
#include "engine/scene/KeypadDispatcher.h"

using namespace engine;

UpgradeDialog* UpgradeDialog::createForce(const std::string& text) {
    return createAutoreleased<UpgradeDialog>(text, true);
}

UpgradeDialog* UpgradeDialog::createSuggest(const std::string& text) {
    return createAutoreleased<UpgradeDialog>(text, false);
}

bool UpgradeDialog::init(const std::string& text, bool force) {
    if (!Dialog::init()) {
        return false;
    }
    m_force = force;
    Node* content = getContentNode();
    dialog_parts::addMessagePanel(content, "dlg_upgrade_title.png", text, TextHAlignment::Center);
    if (force) {
        m_buttonFocus.attach({dialog_parts::addMessageButton(content, "dlg_upgrade_btn.png", dialog_parts::kSingleButtonX,
                                                       [this] { upgradeAction(); })},
                       0);
    } else {
        GGButton* later =
            dialog_parts::addMessageButton(content, "dlg_later_btn.png", dialog_parts::kLeftButtonX, [this] { closeAction(); });
        GGButton* upgrade = dialog_parts::addMessageButton(content, "dlg_upgrade_btn.png", dialog_parts::kRightButtonX,
                                                           [this] { upgradeAction(); });
        m_buttonFocus.attach({later, upgrade}, 1);
    }
    setKeypadEnabled(true);
    return true;
}

void UpgradeDialog::upgradeAction() {
    SoundManager::getInstance()->playClick();
    PlatformAPI::showUpdate();
    if (!m_force) {
        dismiss();
    }
}

void UpgradeDialog::closeAction() {
    SoundManager::getInstance()->playClick();
    dismiss();
}

void UpgradeDialog::keypadPress(int keyCode) {
    if (m_buttonFocus.moveFocus(keyCode)) {
        return;
    }
    if (keyCode == keys::kCenter) {
        m_buttonFocus.pressFocused();
    } else if (keyCode == keys::kBack) {
        if (m_force) {
            CustomUtil::gameExit();
        } else {
            closeAction();
        }
    }
}

void UpgradeDialog::dialogWillAppear() { setDialogShowing(true); }

void UpgradeDialog::dialogDidDisappear() { setDialogShowing(false); }
