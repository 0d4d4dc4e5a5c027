// The money machine: one respin of reel 3.
#pragma once

#include "Network/SpinAPIs.h"
#include "Scene/GameScene/SlotsLayer/RespinSlots.h"
#include "Scene/GameScene/SlotsLayer/SlotsMachine.h"

// Fits the shared respin to a single extra spin of the third reel, index 2, which goes straight to
// the last result of the answer.
class MoneySlots : public SlotsMachine<MoneySlots, MoneyAPI, RespinSlots> {
public:
    static const SlotsMachineData& data();

protected:
    bool isSeries() const override { return false; }
    std::vector<int> respinReels() const override { return {2}; }
    float respinStopDelay(int) const override { return 1.3f; }
};
