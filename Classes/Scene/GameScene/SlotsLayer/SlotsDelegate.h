// What a machine asks of the selector that holds it: bring in a neighbour.
#pragma once

class SlotsDelegate {
public:
    virtual ~SlotsDelegate() = default;

    virtual void onPreSlot() = 0;
    virtual void onNextSlot() = 0;
};
