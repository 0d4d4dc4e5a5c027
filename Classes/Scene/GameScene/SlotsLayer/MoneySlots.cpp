/*
 * Holds the money machine's set-up: eight pictures, of which 8 is the blank, and three strips of
 * 40 places. Symbol 7 occurs only on the middle reel, so the outer reels can't bring it up by
 * rolling.
 */
#include "Scene/GameScene/SlotsLayer/MoneySlots.h"

const SlotsMachineData& MoneySlots::data() {
    static const SlotsMachineData machine{
        .id = 110,
        .key = "money",
        .pictures = 8,
        .blank = 8,
        .strips = {createOrders(1, 8, 6, 8, 3, 8, 1, 8, 4, 8, 6, 8, 2, 8, 5, 8, 2, 8, 5, 8,
                                1, 8, 3, 8, 4, 8, 2, 8, 3, 8, 6, 8, 5, 8, 1, 8, 4, 8, 2, 8, -1),
                   createOrders(1, 8, 7, 8, 6, 8, 2, 8, 5, 8, 4, 8, 2, 8, 5, 8, 3, 8, 6, 8,
                                7, 8, 3, 8, 1, 8, 4, 8, 6, 8, 4, 8, 2, 8, 5, 8, 1, 8, 3, 8, -1),
                   createOrders(1, 8, 2, 8, 4, 8, 1, 8, 5, 8, 2, 8, 1, 8, 6, 8, 1, 8, 3, 8,
                                2, 8, 6, 8, 4, 8, 6, 8, 5, 8, 3, 8, 5, 8, 3, 8, 2, 8, 4, 8, -1)},
    };
    return machine;
}
