#include "Scene/GameScene/SlotsLayer/MoneySlots.h"

const SlotsMachineData& MoneySlots::data() {
    static const SlotsMachineData machine{110, "money", 8, 8,
                                          {createOrders(1, 8, 6, 8, 3, 8, 1, 8, 4, 8, 6, 8, 2, 8, 5, 8, 2, 8, 5, 8, 1, 8, 3, 8, 4, 8, 2, 8, 3, 8, 6, 8, 5, 8, 1, 8, 4, 8, 2, 8, -1),
                                                 createOrders(1, 8, 7, 8, 6, 8, 2, 8, 5, 8, 4, 8, 2, 8, 5, 8, 3, 8, 6, 8, 7, 8, 3, 8, 1, 8, 4, 8, 6, 8, 4, 8, 2, 8, 5, 8, 1, 8, 3, 8, -1),
                                                 createOrders(1, 8, 2, 8, 4, 8, 1, 8, 5, 8, 2, 8, 1, 8, 6, 8, 1, 8, 3, 8, 2, 8, 6, 8, 4, 8, 6, 8, 5, 8, 3, 8, 5, 8, 3, 8, 2, 8, 4, 8, -1)},
                                          150.0f, 81.0f, true};
    return machine;
}
