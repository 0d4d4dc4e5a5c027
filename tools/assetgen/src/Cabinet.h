// The machine cabinet: the panel a machine screen stands on, with its reel window, message slot,
// counters and remote hints. The house cabinet ("slots_bg.png") is plum with gold bulbs; each
// machine gets its own in its colours, with its name on a plate between the machine selector
// and the spin button.
#pragma once

#include <string>

#include "Canvas.h"
#include "Paint.h"

namespace assetgen {

struct CabinetLook {
    Colour body;        // the cabinet's ground
    Colour trim;        // inner lines, caption tabs, the name plate's glow
    Colour bulbs;       // the light bulbs along the bottom edge
    std::string title;  // empty: the remote hints take the plate
};

CabinetLook houseCabinetLook();
Canvas makeCabinet(const CabinetLook& look);

}  // namespace assetgen
