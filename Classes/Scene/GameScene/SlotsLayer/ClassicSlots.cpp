/*
 * Supplies the data of a plain three-reel machine, built once on the first call and shared
 * afterwards. Each strip has 40 entries, a picture from 1 to 6 followed by the blank 7; the
 * closing -1 ends the list and is not stored.
 */
#include "Scene/GameScene/SlotsLayer/ClassicSlots.h"

const SlotsMachineData& ClassicSlots::data() {
    static const SlotsMachineData machine{
        .id = 113,
        .key = "classic",
        .pictures = 7,
        .blank = 7,
        .strips = {createOrders(6, 7, 5, 7, 1, 7, 4, 7, 5, 7, 4, 7, 2, 7, 3, 7, 6, 7, 2, 7,
                                6, 7, 1, 7, 2, 7, 3, 7, 1, 7, 5, 7, 2, 7, 3, 7, 1, 7, 1, 7, -1),
                   createOrders(1, 7, 5, 7, 3, 7, 2, 7, 4, 7, 2, 7, 1, 7, 6, 7, 2, 7, 4, 7,
                                5, 7, 3, 7, 1, 7, 6, 7, 2, 7, 6, 7, 1, 7, 3, 7, 4, 7, 5, 7, -1),
                   createOrders(1, 7, 3, 7, 6, 7, 5, 7, 1, 7, 4, 7, 2, 7, 6, 7, 3, 7, 2, 7,
                                5, 7, 6, 7, 1, 7, 5, 7, 2, 7, 1, 7, 2, 7, 4, 7, 3, 7, 4, 7, -1)},
    };
    return machine;
}
