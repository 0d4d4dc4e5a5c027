// Tells the player that a new version is out: forced (update only) or suggested (later or
// update). Takes no keys.
#pragma once

#include <string>

#include "Dialog/Dialog.h"

class UpgradeDialog : public Dialog {
public:
    static UpgradeDialog* createForce(const std::string& text);
    static UpgradeDialog* createSuggest(const std::string& text);
    bool init(const std::string& text, bool force);

    void upgradeAction();
    void closeAction();
};
