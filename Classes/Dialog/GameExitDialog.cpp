#include "Dialog/GameExitDialog.h"

#include "Data/CustomUtil.h"
#include "Dialog/DialogParts.h"
#include "Platform/SoundManager.h"
#include "engine/scene/KeypadDispatcher.h"

using namespace engine;

bool GameExitDialog::s_bIsShown = false;

GameExitDialog* GameExitDialog::create() { return createAutoreleased<GameExitDialog>(); }

bool GameExitDialog::init() {
    if (s_bIsShown || !Dialog::init()) {
        return false;
    }
    dialog_parts::addMessagePanel(getContentNode(), "dlg_message_title.png", "Wanna take a break?", TextHAlignment::Center);
    GGButton* resume = dialog_parts::addMessageButton(getContentNode(), "dlg_resume_btn.png", dialog_parts::kLeftButtonX,
                                                      [this] { closeAction(); });
    GGButton* exit = dialog_parts::addMessageButton(getContentNode(), "dlg_exit_btn.png", dialog_parts::kRightButtonX,
                                                    [this] { exitAction(); });
    m_buttonFocus.attach({resume, exit}, 1);
    setKeypadEnabled(true);
    return true;
}

void GameExitDialog::closeAction() {
    SoundManager::getInstance()->playClick();
    dismiss();
}

void GameExitDialog::exitAction() {
    SoundManager::getInstance()->playClick();
    CustomUtil::gameExit();
}

void GameExitDialog::keypadPress(int keyCode) {
    if (m_buttonFocus.moveFocus(keyCode)) {
        return;
    }
    if (keyCode == keys::kCenter) {
        m_buttonFocus.pressFocused();
    } else if (keyCode == keys::kBack) {
        closeAction();
    }
}

void GameExitDialog::dialogWillAppear() {
    setDialogShowing(true);
    s_bIsShown = true;
}

// Also reached through Dialog::onExit when the scene goes away, so a later exit dialog can still
// be created.
void GameExitDialog::dialogDidDisappear() {
    setDialogShowing(false);
    s_bIsShown = false;
}
