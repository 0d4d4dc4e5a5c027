// The royal machine.
#pragma once

#include "Network/SpinAPIs.h"
#include "Scene/GameScene/SlotsLayer/SlotsMachine.h"

// With no Base argument, SlotsMachine derives this machine from LineSlots.
class RoyalSlots : public SlotsMachine<RoyalSlots, RoyalAPI> {
public:
    static const SlotsMachineData& data();
};
