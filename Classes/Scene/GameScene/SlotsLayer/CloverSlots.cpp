#include "Scene/GameScene/SlotsLayer/CloverSlots.h"

const SlotsMachineData& CloverSlots::data() {
    static const SlotsMachineData machine{104, "clover", 6, 4,
                                          {createOrders(3, 4, 5, 4, 1, 4, 3, 4, 2, 4, 6, 4, 1, 4, 5, 4, 2, 4, 6, 4, 5, 4, 3, 4, 6, 4, 1, 4, 6, 4, 2, 4, 5, 4, 2, 4, 3, 4, 1, 4, -1),
                                                 createOrders(5, 4, 1, 4, 2, 4, 6, 4, 3, 4, 1, 4, 5, 4, 1, 4, 3, 4, 6, 4, 2, 4, 5, 4, 2, 4, 6, 4, 5, 4, 2, 4, 3, 4, 6, 4, 3, 4, 1, 4, -1),
                                                 createOrders(3, 4, 5, 4, 1, 4, 2, 4, 6, 4, 1, 4, 5, 4, 6, 4, 2, 4, 6, 4, 3, 4, 1, 4, 2, 4, 5, 4, 3, 4, 1, 4, 3, 4, 5, 4, 2, 4, 6, 4, -1)},
                                          150.0f, 81.0f, false};
    return machine;
}
