/*
 * Builds one message panel with either a single update button or a pair for later and update. Both
 * factory methods go through the same init() and differ only in the force flag, which selects the
 * buttons. Each button's action plays the click and dismisses the dialog.
 */
#include "Dialog/UpgradeDialog.h"

#include "Dialog/DialogParts.h"
#include "Platform/PlatformAPI.h"
#include "Platform/SoundManager.h"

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
    Node* content = getContentNode();
    dialog_parts::addMessagePanel(content, "dlg_upgrade_title.png", text, TextHAlignment::Center);
    // A forced dialog has no button that leads to closeAction(), so upgradeAction() is the only
    // way out that it offers.
    if (force) {
        dialog_parts::addMessageButton(content, "dlg_upgrade_btn.png", dialog_parts::kSingleButtonX,
                                       [this] { upgradeAction(); });
    } else {
        dialog_parts::addMessageButton(content, "dlg_later_btn.png", dialog_parts::kLeftButtonX, [this] { closeAction(); });
        dialog_parts::addMessageButton(content, "dlg_upgrade_btn.png", dialog_parts::kRightButtonX,
                                       [this] { upgradeAction(); });
    }
    return true;
}

void UpgradeDialog::upgradeAction() {
    SoundManager::getInstance()->playClick();
    // The update page is requested before the dialog goes, and the dialog is dismissed in forced
    // mode too.
    PlatformAPI::showUpdate();
    dismiss();
}

void UpgradeDialog::closeAction() {
    SoundManager::getInstance()->playClick();
    dismiss();
}
