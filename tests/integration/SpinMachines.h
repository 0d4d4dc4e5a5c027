// The eighteen spin requests by machine, for the tables of the spin flows.
#pragma once

#include <vector>

#include "Network/SpinAPIs.h"

using SpinFactory = ClassicSlotsBasicAPI* (*)(GGHTTPRequestDelegate* delegate, int bet);

struct SpinMachine {
    const char* name;
    int id;
    SpinFactory create;
};

// Ordered by machine id.
const std::vector<SpinMachine>& spinMachines();
const SpinMachine& spinMachine(int id);
