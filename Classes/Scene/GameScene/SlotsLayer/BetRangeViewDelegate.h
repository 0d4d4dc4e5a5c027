// What the bet list tells the machine screen that opened it.
#pragma once

class BetRangeViewDelegate {
public:
    virtual ~BetRangeViewDelegate() = default;
    virtual void onBetSelected(int bet) = 0;
    virtual void onBetCanceled() = 0;
};
