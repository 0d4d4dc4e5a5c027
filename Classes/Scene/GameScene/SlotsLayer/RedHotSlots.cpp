#include "Scene/GameScene/SlotsLayer/RedHotSlots.h"

const SlotsMachineData& RedHotSlots::data() {
    static const SlotsMachineData machine{102, "redhot", 8, 5,
                                          {createOrders(4, 5, 1, 5, 3, 5, 4, 5, 2, 5, 1, 5, 3, 5, 1, 5, 4, 5, 3, 5, 2, 5, 3, 5, 1, 5, 2, 5, 1, 5, 4, 5, 2, 5, 3, 5, 4, 5, 2, 5, -1),
                                                 createOrders(2, 5, 7, 5, 8, 5, 1, 5, 3, 5, 7, 5, 4, 5, 2, 5, 1, 5, 6, 5, 2, 5, 1, 5, 6, 5, 8, 5, 7, 5, 3, 5, 4, 5, 6, 5, 4, 5, 3, 5, -1),
                                                 createOrders(4, 5, 2, 5, 4, 5, 3, 5, 1, 5, 3, 5, 2, 5, 4, 5, 1, 5, 4, 5, 2, 5, 1, 5, 3, 5, 1, 5, 3, 5, 2, 5, 3, 5, 2, 5, 4, 5, 1, 5, -1)},
                                          150.0f, 81.0f, true};
    return machine;
}
