// The picture of one symbol id on a reel.
#pragma once

#include <string>

struct WheelImageData {
    // Sprite-frame name, e.g. "classic_item_3.png".
    std::string image;
    // Once a reel has stopped on the symbol, its z-order there is level * 100 + 1.
    int level = 0;
};
