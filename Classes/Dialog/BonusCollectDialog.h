// The daily bonus total with its collect button: it closes only by collecting.
#pragma once

#include "Dialog/BonusCollectDialogDelegate.h"
#include "Dialog/Dialog.h"

class GGButton;

class BonusCollectDialog : public Dialog {
public:
    static constexpr int kCollectButtonTag = 39392;

    // `delegate` is not retained: the board that opens this dialog outlives it.
    static BonusCollectDialog* create(BonusCollectDialogDelegate* delegate, long long total);
    bool init(BonusCollectDialogDelegate* delegate, long long total);

    void collectBonusAction(GGButton* button);
    void keypadPress(int keyCode) override;
    void dialogWillAppear() override;
    void dialogDidDisappear() override;

    GGButton* getCollectButton() const { return m_collectButton; }

private:
    BonusCollectDialogDelegate* m_delegate = nullptr;
    GGButton* m_collectButton = nullptr;  // child of the background
};
