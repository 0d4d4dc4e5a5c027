// The red-hot machine; symbols 6-8 only on the middle reel.
#pragma once

#include "Network/SpinAPIs.h"
#include "Scene/GameScene/SlotsLayer/SlotsMachine.h"

class RedHotSlots : public SlotsMachine<RedHotSlots, RedHotAPI> {
public:
    static const SlotsMachineData& data();
};
