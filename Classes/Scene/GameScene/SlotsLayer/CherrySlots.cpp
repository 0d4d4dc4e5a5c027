/*
 * Describes a three-reel machine and decides which reels slide from the first result to the
 * second. Picture 10 is the only one found on all three strips; 13 is the blank between pictures.
 */
#include "Scene/GameScene/SlotsLayer/CherrySlots.h"

const SlotsMachineData& CherrySlots::data() {
    static const SlotsMachineData machine{
        .id = 105,
        .key = "cherry",
        .pictures = 13,
        .blank = 13,
        .strips = {createOrders(10, 13, 2, 13, 5, 13, 8, 13, 5, 13, 10, 13, 2, 13, 5, 13, 2, 13, 10, 13,
                                5, 13, 8, 13, 10, 13, 8, 13, 2, 13, 8, 13, 5, 13, 10, 13, 2, 13, 8, 13, -1),
                   createOrders(6, 13, 9, 13, 6, 13, 10, 13, 9, 13, 10, 13, 6, 13, 3, 13, 9, 13, 10, 13,
                                3, 13, 9, 13, 6, 13, 3, 13, 10, 13, 3, 13, 6, 13, 9, 13, 3, 13, 10, 13, -1),
                   createOrders(7, 13, 4, 13, 10, 13, 11, 13, 10, 13, 1, 13, 12, 13, 11, 13, 10, 13, 4, 13,
                                1, 13, 7, 13, 1, 13, 4, 13, 7, 13, 11, 13, 4, 13, 12, 13, 1, 13, 12, 13, -1)},
    };
    return machine;
}

// Only the middle symbols are compared; false means the reel stays put, as the third one does.
// Sliding down lists the old row 2 before the new rows 2, 1, 0: from 13, 10, 13 to 2, 13, 10 gives
// 13, 10, 13, 2. Sliding up puts the old row 0 last instead.
bool CherrySlots::startSlide(int reel) {
    if (reel == 0 && symbolAt(0, 0, 1) != symbolAt(1, 0, 1)) {
        slide(0, true, {symbolAt(0, 0, 2), symbolAt(1, 0, 2), symbolAt(1, 0, 1), symbolAt(1, 0, 0)});
        return true;
    }
    if (reel == 1 && symbolAt(0, 1, 1) != symbolAt(1, 1, 1)) {
        slide(1, false, {symbolAt(1, 1, 2), symbolAt(1, 1, 1), symbolAt(1, 1, 0), symbolAt(0, 1, 0)});
        return true;
    }
    return false;
}
