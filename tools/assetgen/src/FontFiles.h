// The fonts the game loads by name, copied from the machine's font packages.
#pragma once

#include "OutputDir.h"

namespace assetgen {

// "fonts/Bebas_Neue.ttf", "fonts/HIGHSPEED.ttf" and "fonts/Arial.ttf" (the stand-in for the
// system font "Arial").
void writeFonts(const OutputDir& out);

}  // namespace assetgen
