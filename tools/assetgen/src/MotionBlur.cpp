#include "MotionBlur.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace assetgen {

Canvas makeMotionBlurred(const Canvas& symbol, int smear) {
    Canvas blurred(symbol.width(), symbol.height());
    cairo_surface_t* from = symbol.surface();
    cairo_surface_t* to = blurred.surface();
    cairo_surface_flush(from);
    cairo_surface_flush(to);
    const int width = symbol.width(), height = symbol.height();
    const unsigned char* source = cairo_image_surface_get_data(from);
    unsigned char* target = cairo_image_surface_get_data(to);
    const int sourceStride = cairo_image_surface_get_stride(from);
    const int targetStride = cairo_image_surface_get_stride(to);
    const int before = smear / 2, after = smear - 1 - before;
    // Premultiplied channels average correctly; a running sum per channel over the window.
    std::vector<std::uint32_t> column(static_cast<size_t>(height));
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            column[static_cast<size_t>(y)] = reinterpret_cast<const std::uint32_t*>(source + y * sourceStride)[x];
        }
        int sums[4] = {0, 0, 0, 0};
        const auto add = [&](int y, int sign) {
            if (y < 0 || y >= height) {
                return;
            }
            const std::uint32_t pixel = column[static_cast<size_t>(y)];
            for (int channel = 0; channel < 4; ++channel) {
                sums[channel] += sign * static_cast<int>((pixel >> (8 * channel)) & 0xffu);
            }
        };
        for (int y = -before; y < after; ++y) {
            add(y, 1);
        }
        for (int y = 0; y < height; ++y) {
            add(y + after, 1);
            // Faded out towards the box's top and bottom: the cell edge must not cut the smear.
            const int edge = std::min(y, height - 1 - y);
            const int fade = std::min(edge + 1, before + 1);
            std::uint32_t pixel = 0;
            for (int channel = 0; channel < 4; ++channel) {
                const auto mean = static_cast<std::uint32_t>((sums[channel] * fade + smear * (before + 1) / 2) / (smear * (before + 1)));
                pixel |= mean << (8 * channel);
            }
            reinterpret_cast<std::uint32_t*>(target + y * targetStride)[x] = pixel;
            add(y - before, -1);
        }
    }
    cairo_surface_mark_dirty(to);
    return blurred;
}

}  // namespace assetgen
