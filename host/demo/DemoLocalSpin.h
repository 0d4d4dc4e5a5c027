// A spin decided on the device, for when the game services cannot be reached: random stops on
// the machine's strips, three equal symbols in the middle row win ten times the bet (one spin in
// four is dealt such a line). The balance in the player state moves by the bet and the win, as
// the service would move it.
#pragma once

#include "DemoMachines.h"
#include "Network/SpinData.h"

namespace host::demo {

SpinData spinLocally(const DemoMachine& machine, int bet);

}  // namespace host::demo
