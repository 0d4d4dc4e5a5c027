// The diamond machine.
#pragma once

#include "Network/SpinAPIs.h"
#include "Scene/GameScene/SlotsLayer/SlotsMachine.h"

// Plugs its own strips and DiamondAPI into the shared play unchanged.
class DiamondSlots : public SlotsMachine<DiamondSlots, DiamondAPI> {
public:
    static const SlotsMachineData& data();
};
