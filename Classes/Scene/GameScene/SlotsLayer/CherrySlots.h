// The cherry machine: reel 1 slides down and reel 2 up onto the second result.
#pragma once

#include "Network/SpinAPIs.h"
#include "Scene/GameScene/SlotsLayer/SlideSlots.h"
#include "Scene/GameScene/SlotsLayer/SlotsMachine.h"

class CherrySlots : public SlotsMachine<CherrySlots, CherryAPI, SlideSlots> {
public:
    static const SlotsMachineData& data();

protected:
    bool startSlide(int reel) override;
};
