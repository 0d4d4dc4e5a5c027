// Places rectangles on one square page in rows ("shelves") and takes them back: small pictures
// share one GPU texture, so runs of them draw in one batch. A shelf keeps the height of the
// first picture put on it (rounded up a little, so that similar heights share it); freed space
// is reused, and a freed topmost shelf gives its height back.
#pragma once

#include <optional>
#include <vector>

#include "engine/render/QuadMath.h"

namespace engine {

class ShelfPacker {
public:
    explicit ShelfPacker(int side) : m_side(side) {}

    int side() const { return m_side; }
    // A free box of exactly this size, or none when the page has no room for it.
    std::optional<quad::PixelBox> place(int width, int height);
    // Gives back a box that place() returned.
    void release(const quad::PixelBox& box);

private:
    struct Span {
        int x, width;
    };
    struct Shelf {
        int y, height;
        std::vector<Span> free;  // sorted by x, never touching each other
        bool isEmpty(int side) const { return free.size() == 1 && free.front().width == side; }
    };
    static std::optional<int> take(Shelf& shelf, int width);

    int m_side;
    std::vector<Shelf> m_shelves;  // from the top of the page down
};

}  // namespace engine
