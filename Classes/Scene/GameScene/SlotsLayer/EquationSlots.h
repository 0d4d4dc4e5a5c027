// The equation machine; symbols 6-8 only on the middle reel.
#pragma once

#include "Network/SpinAPIs.h"
#include "Scene/GameScene/SlotsLayer/SlotsMachine.h"

class EquationSlots : public SlotsMachine<EquationSlots, EquationAPI> {
public:
    static const SlotsMachineData& data();
};
