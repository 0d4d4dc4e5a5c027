/*
 * Holds the constants of one machine, built once on first use and then shared by reference.
 */
#include "Scene/GameScene/SlotsLayer/AmericaSlots.h"

const SlotsMachineData& AmericaSlots::data() {
    // In each of the three strips, 42 entries long, a picture id from 1 to 6 alternates with 7,
    // the blank. The closing -1 ends the list for createOrders and is not stored.
    static const SlotsMachineData machine{
        .id = 103,
        .key = "america",
        .pictures = 7,
        .blank = 7,
        .strips = {createOrders(5, 7, 4, 7, 2, 7, 3, 7, 2, 7, 6, 7, 1, 7, 3, 7, 2, 7, 3, 7,
                                5, 7, 3, 7, 1, 7, 5, 7, 4, 7, 6, 7, 2, 7, 1, 7, 4, 7, 1, 7,
                                6, 7, -1),
                   createOrders(5, 7, 3, 7, 5, 7, 4, 7, 3, 7, 5, 7, 1, 7, 3, 7, 1, 7, 6, 7,
                                2, 7, 6, 7, 2, 7, 4, 7, 2, 7, 1, 7, 2, 7, 3, 7, 6, 7, 1, 7,
                                4, 7, -1),
                   createOrders(4, 7, 6, 7, 3, 7, 5, 7, 2, 7, 6, 7, 5, 7, 4, 7, 1, 7, 3, 7,
                                2, 7, 4, 7, 1, 7, 3, 7, 2, 7, 5, 7, 1, 7, 3, 7, 2, 7, 6, 7,
                                1, 7, -1)},
        .logsSpins = false,
    };
    return machine;
}
