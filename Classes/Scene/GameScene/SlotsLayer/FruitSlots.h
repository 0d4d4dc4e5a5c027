// The fruit machine.
#pragma once

#include "Network/SpinAPIs.h"
#include "Scene/GameScene/SlotsLayer/SlotsMachine.h"

// Plugs its own data and FruitAPI into the shared play unchanged.
class FruitSlots : public SlotsMachine<FruitSlots, FruitAPI> {
public:
    static const SlotsMachineData& data();
};
