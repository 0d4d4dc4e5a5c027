// Asks whether to quit or go on playing. Only one can be up at a time.
#pragma once

#include "Dialog/Dialog.h"

class GameExitDialog : public Dialog {
public:
    // Null while another exit dialog is up.
    static GameExitDialog* create();
    bool init() override;

    void closeAction();
    void exitAction();
    void keypadPress(int keyCode) override;
    void dialogWillAppear() override;
    void dialogDidDisappear() override;

    static bool s_bIsShown;
};
