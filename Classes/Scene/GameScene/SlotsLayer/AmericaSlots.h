// The stars-and-stripes machine.
#pragma once

#include "Network/SpinAPIs.h"
#include "Scene/GameScene/SlotsLayer/SlotsMachine.h"

// Names itself as template argument, so the base can reach data() statically.
class AmericaSlots : public SlotsMachine<AmericaSlots, AmericaAPI> {
public:
    static const SlotsMachineData& data();
};
