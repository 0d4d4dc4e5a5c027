/*
 * Holds the flash machine's strips and fits the shared respin to a reel chosen by each answer:
 * readAnswer stores the reel, and the marking then leaves it out.
 */
#include "Scene/GameScene/SlotsLayer/FlashSlots.h"

const SlotsMachineData& FlashSlots::data() {
    static const SlotsMachineData machine{
        .id = 120,
        .key = "flash",
        .pictures = 7,
        .blank = 7,
        .strips = {createOrders(4, 7, 5, 7, 2, 7, 1, 7, 3, 7, 1, 7, 3, 7, 5, 7, 2, 7, 5, 7,
                                1, 7, 2, 7, 6, 7, 4, 7, 2, 7, 6, 7, 1, 7, 3, 7, 4, 7, 6, 7, -1),
                   createOrders(1, 7, 3, 7, 6, 7, 3, 7, 4, 7, 1, 7, 2, 7, 3, 7, 6, 7, 5, 7,
                                2, 7, 1, 7, 2, 7, 4, 7, 5, 7, 6, 7, 5, 7, 1, 7, 2, 7, 4, 7, -1),
                   createOrders(2, 7, 5, 7, 3, 7, 1, 7, 5, 7, 1, 7, 2, 7, 6, 7, 1, 7, 3, 7,
                                2, 7, 4, 7, 2, 7, 3, 7, 4, 7, 6, 7, 5, 7, 4, 7, 1, 7, 6, 7, -1)},
    };
    return machine;
}

// Runs before the reels stop, because acceptRespinReel may cut m_spinData down to its last result.
void FlashSlots::readAnswer(ClassicSlotsBasicAPI& answer) {
    m_respinReel = acceptRespinReel(static_cast<FlashAPI&>(answer).getRespinColumn());
}

// Blinks the reels that stay: with m_respinReel 1, those are reels 0 and 2, unless their middle
// symbol is blank.
void FlashSlots::markRespinReels() {
    for (int reel = 0; reel < 3; ++reel) {
        const int symbol = middleSymbol(reel);
        if (reel != m_respinReel && symbol != data().blank) {
            blinkSymbol(reel, symbol);
        }
    }
}

engine::Float* FlashSlots::handOverDelay(int, long long win) { return win > 0 ? engine::Float::create(1.5f) : nullptr; }
