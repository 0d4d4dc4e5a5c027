// The picture of a reel symbol rushing past: smeared along the reel's direction of travel, so a
// band at full speed reads as motion instead of still symbols jumping from frame to frame.
#pragma once

#include "Canvas.h"

namespace assetgen {

// The symbol averaged over `smear` pixels of vertical travel (the band moves 40 points a frame),
// same size as the symbol and faded out towards its top and bottom.
Canvas makeMotionBlurred(const Canvas& symbol, int smear);

}  // namespace assetgen
