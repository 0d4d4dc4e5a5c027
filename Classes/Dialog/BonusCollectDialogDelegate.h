// Told when the player collects the daily bonus total.
#pragma once

class BonusCollectDialogDelegate {
public:
    virtual ~BonusCollectDialogDelegate() = default;
    virtual void onCollect() = 0;
};
