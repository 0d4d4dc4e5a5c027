#include "Scene/GameScene/SlotsLayer/SicboSlots.h"

const SlotsMachineData& SicboSlots::data() {
    static const SlotsMachineData machine{116, "sicbo", 5, 5,
                                          {createOrders(3, 5, 2, 5, 1, 5, 3, 5, 2, 5, 1, 5, 2, 5, 3, 5, 2, 5, 3, 5, 1, 5, 3, 5, 1, 5, 2, 5, 1, 5, 2, 5, 3, 5, 1, 5, 2, 5, 1, 5, -1),
                                                 createOrders(1, 5, 4, 5, 2, 5, 3, 5, 4, 5, 2, 5, 1, 5, 3, 5, 2, 5, 3, 5, 1, 5, 4, 5, 1, 5, 4, 5, 3, 5, 2, 5, 4, 5, 1, 5, 3, 5, 2, 5, -1),
                                                 createOrders(1, 5, 2, 5, 3, 5, 2, 5, 3, 5, 1, 5, 2, 5, 3, 5, 1, 5, 2, 5, 1, 5, 2, 5, 1, 5, 3, 5, 1, 5, 3, 5, 1, 5, 2, 5, 3, 5, 2, 5, -1)},
                                          150.0f, 81.0f, true};
    return machine;
}

float SicboSlots::respinStopDelay(int reel) const { return reel == 0 ? 1.0f : 1.3f; }
