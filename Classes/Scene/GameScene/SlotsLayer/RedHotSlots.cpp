/*
 * Holds the red-hot machine's set-up. Blank 5 lies in the middle of the picture ids 1 to 8, so
 * code must compare with the blank field and not take the highest id for it.
 */
#include "Scene/GameScene/SlotsLayer/RedHotSlots.h"

const SlotsMachineData& RedHotSlots::data() {
    static const SlotsMachineData machine{
        .id = 102,
        .key = "redhot",
        .pictures = 8,
        .blank = 5,
        .strips = {createOrders(4, 5, 1, 5, 3, 5, 4, 5, 2, 5, 1, 5, 3, 5, 1, 5, 4, 5, 3, 5,
                                2, 5, 3, 5, 1, 5, 2, 5, 1, 5, 4, 5, 2, 5, 3, 5, 4, 5, 2, 5, -1),
                   createOrders(2, 5, 7, 5, 8, 5, 1, 5, 3, 5, 7, 5, 4, 5, 2, 5, 1, 5, 6, 5,
                                2, 5, 1, 5, 6, 5, 8, 5, 7, 5, 3, 5, 4, 5, 6, 5, 4, 5, 3, 5, -1),
                   createOrders(4, 5, 2, 5, 4, 5, 3, 5, 1, 5, 3, 5, 2, 5, 4, 5, 1, 5, 4, 5,
                                2, 5, 1, 5, 3, 5, 1, 5, 3, 5, 2, 5, 3, 5, 2, 5, 4, 5, 1, 5, -1)},
    };
    return machine;
}
