/*
 * Works out where rectangles go in one texture, without touching pixels. The width is fixed first,
 * from the widest rectangle and the square root of the padded area, then rows are filled in order
 * of falling height and the last row settles the texture height. Positions are stored by input
 * index, so a caller can match them to its own list.
 */
#include "ShelfPacker.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace assetgen {

namespace {

int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) {
        p *= 2;
    }
    return p;
}

}  // namespace

Packing packShelves(const std::vector<Size>& sizes, int padding) {
    Packing packing;
    packing.places.resize(sizes.size());
    if (sizes.empty()) {
        return packing;
    }
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so rectangles of equal height keep their input order.
    std::stable_sort(order.begin(), order.end(),
                     [&sizes](size_t a, size_t b) { return sizes[a].h > sizes[b].h; });
    long long area = 0;
    int widest = 0;
    for (const Size& s : sizes) {
        area += static_cast<long long>(s.w + padding) * (s.h + padding);
        widest = std::max(widest, s.w + 2 * padding);
    }
    packing.width = nextPowerOfTwo(
        std::max({widest, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area)))), 64}));

    int x = padding;
    int y = padding;
    int shelfHeight = 0;
    for (const size_t i : order) {
        const Size s = sizes[i];
        // Never true for the first rectangle of a shelf, as the width is at least s.w + 2 *
        // padding.
        if (x + s.w + padding > packing.width) {
            x = padding;
            y += shelfHeight + padding;
            shelfHeight = 0;
        }
        packing.places[i] = {x, y};
        x += s.w + padding;
        shelfHeight = std::max(shelfHeight, s.h);
    }
    packing.height = y + shelfHeight + padding;
    packing.height += packing.height % 2;
    return packing;
}

}  // namespace assetgen
