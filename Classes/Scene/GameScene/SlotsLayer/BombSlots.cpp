/*
 * Sets up a three-reel machine whose respins stop one after another and whose series ends with a
 * sound and a pause. The strips are built once, on the first call of data(), and alternate a
 * picture with the blank 6.
 */
#include "Scene/GameScene/SlotsLayer/BombSlots.h"

#include "Platform/SoundManager.h"

const SlotsMachineData& BombSlots::data() {
    static const SlotsMachineData machine{
        .id = 115,
        .key = "bomb",
        .pictures = 6,
        .blank = 6,
        .strips = {createOrders(4, 6, 3, 6, 4, 6, 1, 6, 3, 6, 2, 6, 3, 6, 1, 6, 3, 6, 1, 6,
                                4, 6, 1, 6, 2, 6, 4, 6, 1, 6, 2, 6, 4, 6, 2, 6, 3, 6, 2, 6, -1),
                   createOrders(5, 6, 4, 6, 2, 6, 5, 6, 4, 6, 2, 6, 3, 6, 2, 6, 1, 6, 3, 6,
                                2, 6, 5, 6, 4, 6, 1, 6, 3, 6, 5, 6, 1, 6, 3, 6, 4, 6, 1, 6, -1),
                   createOrders(2, 6, 4, 6, 2, 6, 1, 6, 3, 6, 1, 6, 4, 6, 2, 6, 4, 6, 3, 6,
                                1, 6, 3, 6, 2, 6, 1, 6, 4, 6, 3, 6, 2, 6, 1, 6, 3, 6, 4, 6, -1)},
    };
    return machine;
}

// Reels 0, 1 and 2 stop after 1.0, 1.3 and 1.6 seconds.
float BombSlots::respinStopDelay(int reel) const { return 1.0f + 0.3f * static_cast<float>(reel); }

// An index below 1 means no respin took place, so there is neither sound nor extra delay.
engine::Float* BombSlots::handOverDelay(int index, long long) {
    if (index < 1) {
        return nullptr;
    }
    SoundManager::getInstance()->playSound("ui/bomb/boom", false);
    return engine::Float::create(1.5f);
}
