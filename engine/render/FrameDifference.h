// How far two frames of the same size are apart, as the eye would judge it: the mean absolute
// difference per colour channel, and the share of pixels that differ clearly. Used to hold the
// window's GPU frames to the offscreen renderer's.
#pragma once

#include <vector>

#include "engine/math/Geometry.h"

namespace engine {

struct FrameDifference {
    // A channel off by this much or more is a clear difference.
    static constexpr int kClearDifference = 64;

    double meanPerChannel[3] = {0, 0, 0};  // red, green, blue; of 255
    double clearlyDifferentShare = 0;      // of all pixels

    double worstMean() const;
    // Mean at most 2 of 255 in every channel, and at most 0.5 % of the pixels clearly off (the
    // edges of turned pictures are sampled a little differently by the two renderers).
    bool looksTheSame() const;
};

// Frames of different sizes, or empty ones, are as far apart as can be.
FrameDifference measureDifference(const std::vector<Color4B>& a, const std::vector<Color4B>& b);

}  // namespace engine
