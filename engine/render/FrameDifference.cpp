/*
 * Compares two pixel lists index by index: absolute gaps in red, green and blue are summed per
 * channel, and pixels with one large gap are counted. Both totals become averages over the pixel
 * count, and looksTheSame passes only when the worst channel mean and the clear share both stay
 * within their limits. Alpha plays no part.
 */
#include "engine/render/FrameDifference.h"

#include <algorithm>
#include <cstdlib>

namespace engine {
namespace {

constexpr double kLargestMean = 2.0;
constexpr double kLargestClearShare = 0.005;

}  // namespace

double FrameDifference::worstMean() const { return std::max({meanPerChannel[0], meanPerChannel[1], meanPerChannel[2]}); }

bool FrameDifference::looksTheSame() const { return worstMean() <= kLargestMean && clearlyDifferentShare <= kLargestClearShare; }

FrameDifference measureDifference(const std::vector<Color4B>& a, const std::vector<Color4B>& b) {
    FrameDifference difference;
    if (a.size() != b.size() || a.empty()) {
        difference.meanPerChannel[0] = difference.meanPerChannel[1] = difference.meanPerChannel[2] = 255;
        difference.clearlyDifferentShare = 1;
        return difference;
    }
    double sums[3] = {0, 0, 0};
    std::size_t clear = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int red = std::abs(a[i].r - b[i].r), green = std::abs(a[i].g - b[i].g), blue = std::abs(a[i].b - b[i].b);
        sums[0] += red;
        sums[1] += green;
        sums[2] += blue;
        // The largest gap decides: (10, 70, 0) counts as one clear pixel, (60, 60, 60) does not.
        clear += std::max({red, green, blue}) >= FrameDifference::kClearDifference ? 1 : 0;
    }
    const auto pixels = static_cast<double>(a.size());
    for (int channel = 0; channel < 3; ++channel) {
        difference.meanPerChannel[channel] = sums[channel] / pixels;
    }
    difference.clearlyDifferentShare = static_cast<double>(clear) / pixels;
    return difference;
}

}  // namespace engine
