// The fonts the game loads by name: copied from the machine's font packages, and the counters'
// LED face drawn here.
#pragma once

#include "OutputDir.h"

namespace assetgen {

// "fonts/Bebas_Neue.ttf", "fonts/HIGHSPEED.ttf", "fonts/Arial.ttf" (the stand-in for the
// system font "Arial") and "fonts/LedDigits.ttf".
void writeFonts(const OutputDir& out);

}  // namespace assetgen
