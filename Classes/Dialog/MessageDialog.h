// One text and an OK button. Takes no keys: the scene underneath keeps them.
#pragma once

#include <string>

#include "Dialog/Dialog.h"

class MessageDialog : public Dialog {
public:
    static MessageDialog* create(const std::string& text);
    bool init(const std::string& text);

    void closeAction();
};
