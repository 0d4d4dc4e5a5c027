/*
 * Holds the fixed set-up that the shared play reads for this machine: seven pictures and three
 * reel strips on which each symbol is followed by blank 5.
 */
#include "Scene/GameScene/SlotsLayer/DiamondSlots.h"

const SlotsMachineData& DiamondSlots::data() {
    // Built on the first call and shared afterwards, so the returned reference stays valid.
    static const SlotsMachineData machine{
        .id = 101,
        .key = "diamond",
        .pictures = 7,
        .blank = 5,
        .strips = {createOrders(1, 5, 3, 5, 7, 5, 1, 5, 6, 5, 3, 5, 7, 5, 2, 5, 1, 5, 7, 5,
                                6, 5, 4, 5, 2, 5, 3, 5, 2, 5, 4, 5, 6, 5, 4, 5, 1, 5, 2, 5, -1),
                   createOrders(1, 5, 3, 5, 7, 5, 4, 5, 6, 5, 1, 5, 4, 5, 2, 5, 7, 5, 2, 5,
                                3, 5, 2, 5, 1, 5, 2, 5, 6, 5, 1, 5, 6, 5, 3, 5, 7, 5, 4, 5, -1),
                   createOrders(4, 5, 1, 5, 2, 5, 3, 5, 1, 5, 2, 5, 4, 5, 7, 5, 3, 5, 6, 5,
                                7, 5, 6, 5, 2, 5, 1, 5, 6, 5, 7, 5, 4, 5, 1, 5, 2, 5, 3, 5, -1)},
    };
    return machine;
}
