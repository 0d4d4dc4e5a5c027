// The classic machine.
#pragma once

#include "Network/SpinAPIs.h"
#include "Scene/GameScene/SlotsLayer/SlotsMachine.h"

// Adds only its data; the spin behaviour comes from the SlotsMachine template.
class ClassicSlots : public SlotsMachine<ClassicSlots, ClassicAPI> {
public:
    static const SlotsMachineData& data();
};
