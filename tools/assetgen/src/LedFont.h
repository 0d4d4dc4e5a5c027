// The counters' lettering: a seven-segment face of the ten digits, "$", ",", ".", ":", "-" and
// the space, drawn so that no two of them can be taken for each other from across a room ("9" has
// its upper-left bar, "3" has none; "8" its middle bar, "0" none; "$" a bar through an S).
#pragma once

#include "OutputDir.h"
#include "TrueTypeWriter.h"

namespace assetgen {

FontDescription ledFontDescription();

// Writes "fonts/LedDigits.ttf".
void writeLedFont(const OutputDir& out);

}  // namespace assetgen
