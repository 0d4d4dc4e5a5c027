// The game's about box: one picture, closed with back.
#pragma once

#include "Dialog/Dialog.h"

class AboutUsDialog : public Dialog {
public:
    static AboutUsDialog* create();
    bool init() override;

    void closeAction();
    void keypadPress(int keyCode) override;
    void dialogWillAppear() override;
    void dialogDidDisappear() override;
};
