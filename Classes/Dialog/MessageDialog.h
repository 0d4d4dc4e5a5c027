// One text and an OK button, which centre and back both press. While it is up the scene
// underneath hears no keys, so nothing plays unseen behind it.
#pragma once

#include <string>

#include "Dialog/Dialog.h"

class MessageDialog : public Dialog {
public:
    static MessageDialog* create(const std::string& text);
    bool init(const std::string& text);

    void closeAction();
    void keypadPress(int keyCode) override;
    void dialogWillAppear() override;
    void dialogDidDisappear() override;
};
