/*
 * Plays machine 111, whose answer can hold some reels and spin one again. readAnswer stores the
 * hold flags and the respin reel; markRespinReels and respinReels read them, so it has to run
 * first.
 */
#include "Scene/GameScene/SlotsLayer/SSevenSlots.h"

const SlotsMachineData& SSevenSlots::data() {
    static const SlotsMachineData machine{
        .id = 111,
        .key = "sseven",
        .pictures = 7,
        .blank = 7,
        .strips = {createOrders(3, 7, 4, 7, 5, 7, 1, 7, 4, 7, 5, 7, 2, 7, 6, 7, 5, 7, 6, 7,
                                3, 7, 1, 7, 2, 7, 1, 7, 4, 7, 2, 7, 3, 7, 6, 7, 1, 7, 2, 7, -1),
                   createOrders(5, 7, 3, 7, 2, 7, 1, 7, 4, 7, 3, 7, 6, 7, 2, 7, 1, 7, 5, 7,
                                1, 7, 6, 7, 2, 7, 1, 7, 6, 7, 4, 7, 5, 7, 4, 7, 2, 7, 3, 7, -1),
                   createOrders(5, 7, 1, 7, 6, 7, 2, 7, 4, 7, 2, 7, 5, 7, 6, 7, 1, 7, 2, 7,
                                3, 7, 1, 7, 6, 7, 1, 7, 2, 7, 3, 7, 4, 7, 3, 7, 5, 7, 4, 7, -1)},
        .paytableY = 84.0f,
    };
    return machine;
}

void SSevenSlots::readAnswer(ClassicSlotsBasicAPI& answer) {
    auto& request = static_cast<SSevenAPI&>(answer);
    m_holdColumns = request.getHoldColumn();
    // The answer counts from 1 and m_respinReel from 0: column 3 becomes reel 2.
    m_respinReel = acceptRespinReel(request.getRespinColumn());
}

void SSevenSlots::markRespinReels() {
    // A hold list shorter than three entries is accepted; reels without an entry stay unmarked.
    for (int reel = 0; reel < 3 && reel < static_cast<int>(m_holdColumns.size()); ++reel) {
        if (m_holdColumns[static_cast<std::size_t>(reel)] == 1) {
            blinkSymbol(reel, middleSymbol(reel));
        }
    }
}
