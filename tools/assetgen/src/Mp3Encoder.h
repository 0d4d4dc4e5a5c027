// MP3 files of mono tracks through libmp3lame: constant bit rate, fixed settings, and the
// encoder's delay and padding recorded in the stream's info tag so players can loop gaplessly.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

std::vector<std::uint8_t> encodeMp3(const std::vector<float>& samples, int sampleRate, int kbps);

}  // namespace assetgen
