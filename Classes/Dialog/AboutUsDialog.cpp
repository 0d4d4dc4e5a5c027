#include "Dialog/AboutUsDialog.h"

#include "Platform/SoundManager.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/KeypadDispatcher.h"

using namespace engine;

AboutUsDialog* AboutUsDialog::create() { return createAutoreleased<AboutUsDialog>(); }

bool AboutUsDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    // Without the picture the dialog still opens and closes.
    if (Sprite* picture = Sprite::create("ui/about_us_dialog.png")) {
        picture->setPosition(480, 320);
        getContentNode()->addChild(picture);
    }
    setKeypadEnabled(true);
    return true;
}

void AboutUsDialog::closeAction() {
    SoundManager::getInstance()->playClick();
    dismiss();
}

void AboutUsDialog::keypadPress(int keyCode) {
    if (keyCode == keys::kBack) {
        closeAction();
    }
}

void AboutUsDialog::dialogWillAppear() { setDialogShowing(true); }

void AboutUsDialog::dialogDidDisappear() { setDialogShowing(false); }
