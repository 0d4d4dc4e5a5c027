// The chip machine: a respin series on all reels, marked by its chips.
#pragma once

#include "Network/SpinAPIs.h"
#include "Scene/GameScene/SlotsLayer/RespinSlots.h"
#include "Scene/GameScene/SlotsLayer/SlotsMachine.h"

class ChipSlots : public SlotsMachine<ChipSlots, ChipAPI, RespinSlots> {
public:
    static constexpr int kChip = 5;
    static const SlotsMachineData& data();

protected:
    bool isSeries() const override { return true; }
    std::vector<int> respinReels() const override { return {0, 1, 2}; }
    float respinStopDelay(int reel) const override;
    // Every chip in the middle row.
    void markRespinReels() override;
};
