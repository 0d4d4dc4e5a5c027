// The bomb machine: a respin series on all reels that ends with a boom.
#pragma once

#include "Network/SpinAPIs.h"
#include "Scene/GameScene/SlotsLayer/RespinSlots.h"
#include "Scene/GameScene/SlotsLayer/SlotsMachine.h"

class BombSlots : public SlotsMachine<BombSlots, BombAPI, RespinSlots> {
public:
    static const SlotsMachineData& data();

protected:
    bool isSeries() const override { return true; }
    std::vector<int> respinReels() const override { return {0, 1, 2}; }
    float respinStopDelay(int reel) const override;
    bool soundsFinalWin() const override { return m_spinData.size() == 1; }
    bool paysRespinWin(const SpinData& result) const override { return result.respinWin >= 1; }
    // After a series: the boom, and the next auto-spin waits a little longer.
    engine::Float* handOverDelay(int index, long long win) override;
};
