/*
 * Fixes the data of machine 119: seven symbols alternate with the blank 8 on three strips of 40
 * cells each, and spin logging is switched off.
 */
#include "Scene/GameScene/SlotsLayer/RoyalSlots.h"

const SlotsMachineData& RoyalSlots::data() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const SlotsMachineData machine{
        .id = 119,
        .key = "royal",
        .pictures = 8,
        .blank = 8,
        .strips = {createOrders(4, 8, 1, 8, 6, 8, 3, 8, 4, 8, 5, 8, 2, 8, 1, 8, 2, 8, 3, 8,
                                1, 8, 3, 8, 6, 8, 5, 8, 7, 8, 4, 8, 5, 8, 2, 8, 7, 8, 6, 8, -1),
                   createOrders(4, 8, 7, 8, 5, 8, 4, 8, 3, 8, 1, 8, 4, 8, 2, 8, 1, 8, 6, 8,
                                3, 8, 6, 8, 3, 8, 2, 8, 7, 8, 5, 8, 6, 8, 2, 8, 5, 8, 1, 8, -1),
                   createOrders(4, 8, 2, 8, 6, 8, 1, 8, 5, 8, 3, 8, 4, 8, 2, 8, 6, 8, 5, 8,
                                3, 8, 7, 8, 5, 8, 1, 8, 4, 8, 2, 8, 7, 8, 6, 8, 3, 8, 1, 8, -1)},
        .logsSpins = false,
    };
    return machine;
}
