// The flash machine: one respin of the reel the answer names.
#pragma once

#include "Network/SpinAPIs.h"
#include "Scene/GameScene/SlotsLayer/RespinSlots.h"
#include "Scene/GameScene/SlotsLayer/SlotsMachine.h"

class FlashSlots : public SlotsMachine<FlashSlots, FlashAPI, RespinSlots> {
public:
    static const SlotsMachineData& data();

    // The reel that spins again, 0-based; -1 without a respin.
    int m_respinReel = -1;

protected:
    void readAnswer(ClassicSlotsBasicAPI& answer) override;
    bool isSeries() const override { return false; }
    std::vector<int> respinReels() const override { return {m_respinReel}; }
    float respinStopDelay(int) const override { return 1.3f; }
    void markRespinReels() override;
    bool soundsFinalWin() const override { return m_spinData.size() == 1; }
    // A win holds the next auto-spin back a little longer.
    engine::Float* handOverDelay(int index, long long win) override;
};
