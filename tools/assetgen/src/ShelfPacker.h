// Places rectangles on shelves of a texture: tallest first, left to right, a new shelf when a row
// is full. Simple, deterministic, and tight enough for pictures of similar heights.
#pragma once

#include <vector>

namespace assetgen {

struct Size {
    int w, h;
};
struct Placement {
    int x, y;  // top-left corner in the texture
};
struct Packing {
    int width = 0, height = 0;
    std::vector<Placement> places;  // one per input, same order
};

// Every rectangle keeps `padding` free pixels on all sides from its neighbours.
Packing packShelves(const std::vector<Size>& sizes, int padding);

}  // namespace assetgen
