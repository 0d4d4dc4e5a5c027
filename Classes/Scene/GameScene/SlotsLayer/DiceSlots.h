// The dice machine: a respin series on reels 1 and 3, reel 2 held.
#pragma once

#include "Network/SpinAPIs.h"
#include "Scene/GameScene/SlotsLayer/RespinSlots.h"
#include "Scene/GameScene/SlotsLayer/SlotsMachine.h"

class DiceSlots : public SlotsMachine<DiceSlots, DiceAPI, RespinSlots> {
public:
    static const SlotsMachineData& data();

protected:
    bool isSeries() const override { return true; }
    std::vector<int> respinReels() const override { return {0, 2}; }
    float respinStopDelay(int reel) const override;
};
