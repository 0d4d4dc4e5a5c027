/*
 * Supplies the data of a plain three-reel machine, built once and kept. The blank is 4, a number
 * inside the picture range, so the strips use 1, 2, 3, 5 and 6 as pictures; here logsSpins is
 * turned off.
 */
#include "Scene/GameScene/SlotsLayer/CloverSlots.h"

const SlotsMachineData& CloverSlots::data() {
    static const SlotsMachineData machine{
        .id = 104,
        .key = "clover",
        .pictures = 6,
        .blank = 4,
        .strips = {createOrders(3, 4, 5, 4, 1, 4, 3, 4, 2, 4, 6, 4, 1, 4, 5, 4, 2, 4, 6, 4,
                                5, 4, 3, 4, 6, 4, 1, 4, 6, 4, 2, 4, 5, 4, 2, 4, 3, 4, 1, 4, -1),
                   createOrders(5, 4, 1, 4, 2, 4, 6, 4, 3, 4, 1, 4, 5, 4, 1, 4, 3, 4, 6, 4,
                                2, 4, 5, 4, 2, 4, 6, 4, 5, 4, 2, 4, 3, 4, 6, 4, 3, 4, 1, 4, -1),
                   createOrders(3, 4, 5, 4, 1, 4, 2, 4, 6, 4, 1, 4, 5, 4, 6, 4, 2, 4, 6, 4,
                                3, 4, 1, 4, 2, 4, 5, 4, 3, 4, 1, 4, 3, 4, 5, 4, 2, 4, 6, 4, -1)},
        .logsSpins = false,
    };
    return machine;
}
