// A screenshot the game wrote, read back for what a player would see.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Surface.h"

class PngPixels {
public:
    explicit PngPixels(const std::string& path);

    bool valid() const { return m_surface != nullptr; }
    // Mean of 0.299 R + 0.587 G + 0.114 B over the picture, 0-255.
    double meanLuminance() const;
    // Every pixel, row by row from the top; empty when the picture could not be read.
    std::vector<engine::Color4B> pixels() const;

private:
    engine::SurfacePtr m_surface;
};
