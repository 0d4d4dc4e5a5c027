#include "Dialog/MessageDialog.h"

#include "Dialog/DialogParts.h"
#include "Platform/SoundManager.h"
#include "engine/scene/KeypadDispatcher.h"

using namespace engine;

MessageDialog* MessageDialog::create(const std::string& text) { return createAutoreleased<MessageDialog>(text); }

bool MessageDialog::init(const std::string& text) {
    if (!Dialog::init()) {
        return false;
    }
    dialog_parts::addMessagePanel(getContentNode(), "dlg_message_title.png", text, TextHAlignment::Center);
    m_buttonFocus.attach({dialog_parts::addMessageButton(getContentNode(), "dlg_confirm_btn.png", dialog_parts::kSingleButtonX,
                                                   [this] { closeAction(); })},
                   0);
    setKeypadEnabled(true);
    return true;
}

void MessageDialog::closeAction() {
    SoundManager::getInstance()->playClick();
    dismiss();
}

void MessageDialog::keypadPress(int keyCode) {
    if (keyCode == keys::kCenter || keyCode == keys::kBack) {
        m_buttonFocus.pressFocused();
    }
}

void MessageDialog::dialogWillAppear() { setDialogShowing(true); }

void MessageDialog::dialogDidDisappear() { setDialogShowing(false); }
