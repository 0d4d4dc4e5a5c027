// The game's sound effects and its background loop, synthesised and written as MP3 files.
#pragma once

#include "OutputDir.h"

namespace assetgen {

void writeSounds(const OutputDir& out);

}  // namespace assetgen
