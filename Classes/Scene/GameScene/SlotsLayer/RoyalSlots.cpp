#include "Scene/GameScene/SlotsLayer/RoyalSlots.h"

const SlotsMachineData& RoyalSlots::data() {
    static const SlotsMachineData machine{119, "royal", 8, 8,
                                          {createOrders(4, 8, 1, 8, 6, 8, 3, 8, 4, 8, 5, 8, 2, 8, 1, 8, 2, 8, 3, 8, 1, 8, 3, 8, 6, 8, 5, 8, 7, 8, 4, 8, 5, 8, 2, 8, 7, 8, 6, 8, -1),
                                                 createOrders(4, 8, 7, 8, 5, 8, 4, 8, 3, 8, 1, 8, 4, 8, 2, 8, 1, 8, 6, 8, 3, 8, 6, 8, 3, 8, 2, 8, 7, 8, 5, 8, 6, 8, 2, 8, 5, 8, 1, 8, -1),
                                                 createOrders(4, 8, 2, 8, 6, 8, 1, 8, 5, 8, 3, 8, 4, 8, 2, 8, 6, 8, 5, 8, 3, 8, 7, 8, 5, 8, 1, 8, 4, 8, 2, 8, 7, 8, 6, 8, 3, 8, 1, 8, -1)},
                                          150.0f, 81.0f, false};
    return machine;
}
