// The clover machine.
#pragma once

#include "Network/SpinAPIs.h"
#include "Scene/GameScene/SlotsLayer/SlotsMachine.h"

// Passes no base of its own, so the template's default one applies.
class CloverSlots : public SlotsMachine<CloverSlots, CloverAPI> {
public:
    static const SlotsMachineData& data();
};
