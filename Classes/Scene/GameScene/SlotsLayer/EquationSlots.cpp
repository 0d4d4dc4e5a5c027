/*
 * Holds the equation machine's set-up: three strips of 40 places, in which each symbol is followed
 * by blank 9. The blank is the highest picture id, so raising the picture count alone would not
 * move it.
 */
#include "Scene/GameScene/SlotsLayer/EquationSlots.h"

const SlotsMachineData& EquationSlots::data() {
    static const SlotsMachineData machine{
        .id = 114,
        .key = "equation",
        .pictures = 9,
        .blank = 9,
        .strips = {createOrders(5, 9, 4, 9, 3, 9, 4, 9, 3, 9, 2, 9, 1, 9, 5, 9, 2, 9, 1, 9,
                                4, 9, 5, 9, 4, 9, 2, 9, 1, 9, 2, 9, 1, 9, 3, 9, 5, 9, 3, 9, -1),
                   createOrders(6, 9, 3, 9, 1, 9, 3, 9, 1, 9, 2, 9, 4, 9, 8, 9, 2, 9, 7, 9,
                                2, 9, 5, 9, 7, 9, 4, 9, 3, 9, 6, 9, 5, 9, 8, 9, 4, 9, 1, 9, -1),
                   createOrders(2, 9, 4, 9, 3, 9, 5, 9, 3, 9, 5, 9, 4, 9, 1, 9, 2, 9, 1, 9,
                                4, 9, 2, 9, 1, 9, 5, 9, 3, 9, 5, 9, 2, 9, 3, 9, 1, 9, 4, 9, -1)},
    };
    return machine;
}
