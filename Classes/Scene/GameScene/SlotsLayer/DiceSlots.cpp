/*
 * Holds the dice machine's strips and layout values, and staggers the stops of the two reels that
 * respin.
 */
#include "Scene/GameScene/SlotsLayer/DiceSlots.h"

const SlotsMachineData& DiceSlots::data() {
    // Blank 7 is also the last picture id, so the loop over 1 to 7 loads it too.
    static const SlotsMachineData machine{
        .id = 112,
        .key = "dice",
        .pictures = 7,
        .blank = 7,
        .strips = {createOrders(1, 7, 3, 7, 4, 7, 5, 7, 2, 7, 4, 7, 2, 7, 1, 7, 2, 7, 3, 7,
                                4, 7, 3, 7, 5, 7, 1, 7, 4, 7, 5, 7, 1, 7, 5, 7, 2, 7, 3, 7, -1),
                   createOrders(2, 7, 4, 7, 6, 7, 4, 7, 1, 7, 4, 7, 5, 7, 6, 7, 3, 7, 1, 7,
                                3, 7, 6, 7, 2, 7, 1, 7, 5, 7, 1, 7, 2, 7, 3, 7, 2, 7, 5, 7, -1),
                   createOrders(3, 7, 2, 7, 4, 7, 1, 7, 5, 7, 1, 7, 2, 7, 4, 7, 3, 7, 4, 7,
                                1, 7, 5, 7, 3, 7, 2, 7, 4, 7, 5, 7, 1, 7, 5, 7, 3, 7, 2, 7, -1)},
        .reelWidth = 170.0f,
        .paytableY = 84.0f,
    };
    return machine;
}

// Reel index 0 gets 1.0 and index 2 gets 1.3, so the left reel is told to stop first.
float DiceSlots::respinStopDelay(int reel) const { return reel == 0 ? 1.0f : 1.3f; }
