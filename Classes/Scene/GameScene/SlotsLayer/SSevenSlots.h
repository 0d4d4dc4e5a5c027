// The super-seven machine: one respin of the reel the answer names, the others held.
#pragma once

#include "Network/SpinAPIs.h"
#include "Scene/GameScene/SlotsLayer/RespinSlots.h"
#include "Scene/GameScene/SlotsLayer/SlotsMachine.h"

class SSevenSlots : public SlotsMachine<SSevenSlots, SSevenAPI, RespinSlots> {
public:
    static const SlotsMachineData& data();

    // Per reel, 1 when it is held and marked during the respin.
    std::vector<int> m_holdColumns;
    // The reel that spins again, 0-based; -1 without a respin.
    int m_respinReel = -1;

protected:
    void readAnswer(ClassicSlotsBasicAPI& answer) override;
    bool isSeries() const override { return false; }
    std::vector<int> respinReels() const override { return {m_respinReel}; }
    float respinStopDelay(int) const override { return 1.3f; }
    void markRespinReels() override;
};
