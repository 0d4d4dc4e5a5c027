#include "Scene/GameScene/SlotsLayer/ClassicSlots.h"

const SlotsMachineData& ClassicSlots::data() {
    static const SlotsMachineData machine{113, "classic", 7, 7,
                                          {createOrders(6, 7, 5, 7, 1, 7, 4, 7, 5, 7, 4, 7, 2, 7, 3, 7, 6, 7, 2, 7, 6, 7, 1, 7, 2, 7, 3, 7, 1, 7, 5, 7, 2, 7, 3, 7, 1, 7, 1, 7, -1),
                                                 createOrders(1, 7, 5, 7, 3, 7, 2, 7, 4, 7, 2, 7, 1, 7, 6, 7, 2, 7, 4, 7, 5, 7, 3, 7, 1, 7, 6, 7, 2, 7, 6, 7, 1, 7, 3, 7, 4, 7, 5, 7, -1),
                                                 createOrders(1, 7, 3, 7, 6, 7, 5, 7, 1, 7, 4, 7, 2, 7, 6, 7, 3, 7, 2, 7, 5, 7, 6, 7, 1, 7, 5, 7, 2, 7, 1, 7, 2, 7, 4, 7, 3, 7, 4, 7, -1)},
                                          150.0f, 81.0f, true};
    return machine;
}
