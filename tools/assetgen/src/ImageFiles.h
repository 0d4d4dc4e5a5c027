// Picture files: PNG through cairo, JPEG through libjpeg.
#pragma once

#include <cstdint>
#include <vector>

#include "Canvas.h"

namespace assetgen {

std::vector<std::uint8_t> encodePng(const Canvas& picture);
// Baseline JPEG of the picture drawn over black where it is not opaque.
std::vector<std::uint8_t> encodeJpeg(const Canvas& picture, int quality);

}  // namespace assetgen
