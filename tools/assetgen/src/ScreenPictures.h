// The stand-alone pictures: the game's backdrop, logo, spinner, about box, default avatar and the
// log-in button.
#pragma once

#include "OutputDir.h"

namespace assetgen {

void writeScreenPictures(const OutputDir& out);

}  // namespace assetgen
