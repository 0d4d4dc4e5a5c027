/*
 * Sets up a three-reel respin machine with staggered stops and blinking chips. Its strips
 * alternate pictures with the blank 7, and the chip, 5, is on all three of them.
 */
#include "Scene/GameScene/SlotsLayer/ChipSlots.h"

const SlotsMachineData& ChipSlots::data() {
    static const SlotsMachineData machine{
        .id = 117,
        .key = "chip",
        .pictures = 7,
        .blank = 7,
        .strips = {createOrders(1, 7, 5, 7, 2, 7, 5, 7, 4, 7, 5, 7, 3, 7, 1, 7, 3, 7, 4, 7,
                                2, 7, 1, 7, 5, 7, 2, 7, 1, 7, 3, 7, 4, 7, 3, 7, 4, 7, 2, 7, -1),
                   createOrders(6, 7, 1, 7, 2, 7, 6, 7, 3, 7, 4, 7, 2, 7, 3, 7, 1, 7, 5, 7,
                                1, 7, 4, 7, 5, 7, 2, 7, 1, 7, 5, 7, 3, 7, 2, 7, 6, 7, 4, 7, -1),
                   createOrders(3, 7, 4, 7, 3, 7, 4, 7, 3, 7, 5, 7, 4, 7, 1, 7, 5, 7, 2, 7,
                                5, 7, 2, 7, 1, 7, 5, 7, 2, 7, 1, 7, 2, 7, 4, 7, 3, 7, 1, 7, -1)},
    };
    return machine;
}

// The stops come at 1.0, 1.3 and 1.6 seconds for reels 0 to 2.
float ChipSlots::respinStopDelay(int reel) const { return 1.0f + 0.3f * static_cast<float>(reel); }

// Middle symbols 5, 7, 5 blink reels 0 and 2; without a chip nothing blinks.
void ChipSlots::markRespinReels() {
    for (int reel = 0; reel < 3; ++reel) {
        if (middleSymbol(reel) == kChip) {
            blinkSymbol(reel, kChip);
        }
    }
}
