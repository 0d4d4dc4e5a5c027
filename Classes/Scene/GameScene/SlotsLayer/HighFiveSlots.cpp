/*
 * Holds the high-five machine's strips of 80 places and decides, reel by reel, whether the first
 * result must slide on to the second.
 */
#include "Scene/GameScene/SlotsLayer/HighFiveSlots.h"

const SlotsMachineData& HighFiveSlots::data() {
    static const SlotsMachineData machine{
        .id = 108,
        .key = "highfive",
        .pictures = 8,
        .blank = 7,
        .strips = {createOrders(4, 7, 8, 7, 4, 7, 3, 7, 6, 7, 8, 7, 4, 7, 5, 7, 6, 7, 3, 7,
                                5, 7, 3, 7, 6, 7, 4, 7, 1, 7, 2, 7, 1, 7, 5, 7, 2, 7, 5, 7,
                                8, 7, 1, 7, 8, 7, 5, 7, 8, 7, 2, 7, 5, 7, 6, 7, 3, 7, 1, 7,
                                4, 7, 2, 7, 1, 7, 6, 7, 3, 7, 2, 7, 4, 7, 2, 7, 3, 7, 1, 7, -1),
                   createOrders(2, 7, 8, 7, 5, 7, 2, 7, 4, 7, 1, 7, 8, 7, 3, 7, 1, 7, 3, 7,
                                8, 7, 6, 7, 5, 7, 3, 7, 1, 7, 2, 7, 8, 7, 3, 7, 4, 7, 2, 7,
                                6, 7, 1, 7, 5, 7, 6, 7, 5, 7, 2, 7, 3, 7, 6, 7, 1, 7, 2, 7,
                                4, 7, 6, 7, 4, 7, 5, 7, 4, 7, 3, 7, 5, 7, 8, 7, 4, 7, 1, 7, -1),
                   createOrders(3, 7, 8, 7, 1, 7, 8, 7, 5, 7, 1, 7, 8, 7, 4, 7, 2, 7, 5, 7,
                                2, 7, 4, 7, 1, 7, 3, 7, 4, 7, 2, 7, 4, 7, 8, 7, 5, 7, 6, 7,
                                1, 7, 6, 7, 3, 7, 2, 7, 6, 7, 2, 7, 8, 7, 4, 7, 6, 7, 3, 7,
                                4, 7, 3, 7, 6, 7, 3, 7, 2, 7, 5, 7, 1, 7, 5, 7, 1, 7, 5, 7, -1)},
    };
    return machine;
}

// Only a blank in the middle row of the first result starts a slide; false means that the reel
// stays where it stopped.
bool HighFiveSlots::startSlide(int reel) {
    if (symbolAt(0, reel, 1) != data().blank) {
        return false;
    }
    // The list starts with row 2 of the first result and goes on with rows 2, 1 and 0 of the
    // second. Columns 4, 7, 2 and 7, 4, 7 give 2, 7, 4, 7.
    slide(reel, true, {symbolAt(0, reel, 2), symbolAt(1, reel, 2), symbolAt(1, reel, 1), symbolAt(1, reel, 0)});
    return true;
}
