/*
 * Boxes are handed out by first fit: place() picks a shelf or opens a new one, take() cuts the
 * width from the left end of a free span, and release() puts the span back and joins it with its
 * neighbours. Shelves are stacked without gaps from y 0, so a new one starts where the last ends.
 * An empty shelf is known by its single full-width span, which is why spans that touch must be
 * merged.
 */
#include "engine/render/ShelfPacker.h"

#include <algorithm>

namespace engine {
namespace {

constexpr int kHeightStep = 8;

// Rounds up to a multiple of 8: 17 gives 24 / 8 * 8 = 24, while 16 stays 16.
int shelfHeightFor(int height) { return (height + kHeightStep - 1) / kHeightStep * kHeightStep; }

}  // namespace

std::optional<int> ShelfPacker::take(Shelf& shelf, int width) {
    for (auto span = shelf.free.begin(); span != shelf.free.end(); ++span) {
        if (span->width < width) {
            continue;
        }
        const int x = span->x;
        span->x += width;
        span->width -= width;
        if (span->width == 0) {
            shelf.free.erase(span);
        }
        return x;
    }
    return std::nullopt;
}

std::optional<quad::PixelBox> ShelfPacker::place(int width, int height) {
    if (width <= 0 || height <= 0 || width > m_side || height > m_side) {
        return std::nullopt;
    }
    // The lowest shelf that fits wastes the least height.
    Shelf* best = nullptr;
    for (Shelf& shelf : m_shelves) {
        // A height of 10 rounds to 16, so shelves from 10 to 32 pixels high will do; a taller one
        // would waste too much.
        const bool fits = shelf.height >= height && shelf.height <= shelfHeightFor(height) * 2;
        if (fits && (!best || shelf.height < best->height)) {
            if (std::any_of(shelf.free.begin(), shelf.free.end(), [width](const Span& span) { return span.width >= width; })) {
                best = &shelf;
            }
        }
    }
    if (!best) {
        const int top = m_shelves.empty() ? 0 : m_shelves.back().y + m_shelves.back().height;
        // The last shelf can be lower than the rounded height: with 20 pixels left, a height of 18
        // gets a shelf of 20, not 24.
        const int shelfHeight = std::min(shelfHeightFor(height), m_side - top);
        if (shelfHeight < height) {
            return std::nullopt;
        }
        m_shelves.push_back({top, shelfHeight, {{0, m_side}}});
        best = &m_shelves.back();
    }
    // This has a value: the chosen shelf has a wide enough span, and a new one is as wide as the
    // page.
    const std::optional<int> x = take(*best, width);
    return quad::PixelBox{*x, best->y, width, height};
}

void ShelfPacker::release(const quad::PixelBox& box) {
    const auto shelf = std::find_if(m_shelves.begin(), m_shelves.end(), [&box](const Shelf& s) { return s.y == box.y; });
    if (shelf == m_shelves.end()) {
        return;
    }
    std::vector<Span>& free = shelf->free;
    auto next = std::lower_bound(free.begin(), free.end(), box.x, [](const Span& span, int x) { return span.x < x; });
    next = free.insert(next, {box.x, box.w});
    if (next + 1 != free.end() && next->x + next->width == (next + 1)->x) {
        next->width += (next + 1)->width;
        free.erase(next + 1);
    }
    if (next != free.begin() && (next - 1)->x + (next - 1)->width == next->x) {
        (next - 1)->width += next->width;
        free.erase(next);
    }
    // An empty shelf between used ones stays until those after it are empty too, since boxes in
    // use cannot move.
    while (!m_shelves.empty() && m_shelves.back().isEmpty(m_side)) {
        m_shelves.pop_back();
    }
}

}  // namespace engine
