/*
 * Fixes the strips and respin timing of machine 116. Symbol 4 lies only on the middle strip,
 * symbols 1 to 3 on all three, and the blank 5 is also the highest id.
 */
#include "Scene/GameScene/SlotsLayer/SicboSlots.h"

const SlotsMachineData& SicboSlots::data() {
    static const SlotsMachineData machine{
        .id = 116,
        .key = "sicbo",
        .pictures = 5,
        .blank = 5,
        .strips = {createOrders(3, 5, 2, 5, 1, 5, 3, 5, 2, 5, 1, 5, 2, 5, 3, 5, 2, 5, 3, 5,
                                1, 5, 3, 5, 1, 5, 2, 5, 1, 5, 2, 5, 3, 5, 1, 5, 2, 5, 1, 5, -1),
                   createOrders(1, 5, 4, 5, 2, 5, 3, 5, 4, 5, 2, 5, 1, 5, 3, 5, 2, 5, 3, 5,
                                1, 5, 4, 5, 1, 5, 4, 5, 3, 5, 2, 5, 4, 5, 1, 5, 3, 5, 2, 5, -1),
                   createOrders(1, 5, 2, 5, 3, 5, 2, 5, 3, 5, 1, 5, 2, 5, 3, 5, 1, 5, 2, 5,
                                1, 5, 2, 5, 1, 5, 3, 5, 1, 5, 3, 5, 1, 5, 2, 5, 3, 5, 2, 5, -1)},
    };
    return machine;
}

// Reel 0 gets a delay 0.3 shorter than the others.
float SicboSlots::respinStopDelay(int reel) const { return reel == 0 ? 1.0f : 1.3f; }
