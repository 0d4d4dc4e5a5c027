// PVR version 3 textures, uncompressed RGBA8888 only (what our sprite sheets hold).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/render/Surface.h"

namespace engine {

struct PvrImage {
    SurfacePtr surface;
    // The header's flag that colour is premultiplied by alpha.
    bool premultiplied = false;
};

// An empty surface and `error` set when the bytes are not such a texture.
PvrImage decodePvr(std::span<const uint8_t> bytes, std::string& error);

}  // namespace engine
