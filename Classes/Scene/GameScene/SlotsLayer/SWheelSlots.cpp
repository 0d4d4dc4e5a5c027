/*
 * Fixes the strips and respin timing of machine 109. Symbols 6 to 8 lie only on the middle strip,
 * 9 and 10 only on the outer two, and the blank 5 sits inside the id range.
 */
#include "Scene/GameScene/SlotsLayer/SWheelSlots.h"

const SlotsMachineData& SWheelSlots::data() {
    static const SlotsMachineData machine{
        .id = 109,
        .key = "swheel",
        .pictures = 10,
        .blank = 5,
        .strips = {createOrders(9, 5, 3, 5, 2, 5, 10, 5, 4, 5, 1, 5, 9, 5, 2, 5, 1, 5, 3, 5,
                                4, 5, 9, 5, 1, 5, 4, 5, 10, 5, 3, 5, 2, 5, 1, 5, 2, 5, 10, 5, -1),
                   createOrders(7, 5, 3, 5, 1, 5, 4, 5, 7, 5, 8, 5, 2, 5, 6, 5, 4, 5, 7, 5,
                                3, 5, 6, 5, 2, 5, 1, 5, 3, 5, 1, 5, 2, 5, 6, 5, 4, 5, 8, 5, -1),
                   createOrders(4, 5, 3, 5, 10, 5, 1, 5, 9, 5, 10, 5, 9, 5, 1, 5, 10, 5, 2, 5,
                                1, 5, 4, 5, 3, 5, 2, 5, 9, 5, 1, 5, 2, 5, 3, 5, 4, 5, 2, 5, -1)},
    };
    return machine;
}

// Reel 0 gets a delay 0.3 shorter than the others.
float SWheelSlots::respinStopDelay(int reel) const { return reel == 0 ? 1.0f : 1.3f; }
