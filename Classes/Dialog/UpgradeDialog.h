// Tells the player that a new version is out: forced (update only; back quits) or suggested
// (later or update; the focus starts on UPDATE, back means later). Centre presses the focused
// button. The forced one stays up after UPDATE, so a player back from the store page still has
// a way on; while either is up the scene underneath hears no keys.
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
    void keypadPress(int keyCode) override;
    void dialogWillAppear() override;
    void dialogDidDisappear() override;

    bool isForced() const { return m_force; }

private:
    bool m_force = false;
};
