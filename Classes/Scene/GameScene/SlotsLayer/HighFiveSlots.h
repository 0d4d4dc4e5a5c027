// The high-five machine: a reel that stops with its middle row empty slides down onto the second result.
#pragma once

#include "Network/SpinAPIs.h"
#include "Scene/GameScene/SlotsLayer/SlideSlots.h"
#include "Scene/GameScene/SlotsLayer/SlotsMachine.h"

class HighFiveSlots : public SlotsMachine<HighFiveSlots, HighFiveAPI, SlideSlots> {
public:
    static const SlotsMachineData& data();

protected:
    bool startSlide(int reel) override;
};
