// Asks whether to quit or go on playing. Only one can be up at a time. The remote's focus starts on
// EXIT, so centre quits; left and right move it, back resumes.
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
