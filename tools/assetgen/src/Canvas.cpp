#include "Canvas.h"

#include <stdexcept>

namespace assetgen {

Canvas::Canvas(int width, int height)
    : m_width(width),
      m_height(height),
      m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      m_context(cairo_create(m_surface.get())) {
    if (cairo_surface_status(m_surface.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_status(m_context.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot create a " + std::to_string(width) + "x" +
                                 std::to_string(height) + " picture");
    }
    collectCaptions(m_surface.get(), m_captions.get());
}

namespace {

// Cairo keeps each pixel as one native-endian 32-bit word 0xAARRGGBB.
template <typename Emit>
void forEachPixel(cairo_surface_t* surface, int width, int height, Emit emit) {
    // Drawing still pending must reach the memory before it is read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        // Rows are found by the stride in bytes, which may be larger than four times the width.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            emit(row[x]);
        }
    }
}

}  // namespace

std::vector<std::uint8_t> Canvas::premultipliedRgba() const {
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<size_t>(m_width) * m_height * 4);
    forEachPixel(m_surface.get(), m_width, m_height, [&out](std::uint32_t p) {
        // Shifting the word keeps the order independent of the machine's byte order: 0x80402010
        // gives 40, 20, 10, 80 in hexadecimal.
        out.push_back(static_cast<std::uint8_t>(p >> 16));
        out.push_back(static_cast<std::uint8_t>(p >> 8));
        out.push_back(static_cast<std::uint8_t>(p));
        out.push_back(static_cast<std::uint8_t>(p >> 24));
    });
    return out;
}

std::vector<std::uint8_t> Canvas::opaqueRgb() const {
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<size_t>(m_width) * m_height * 3);
    forEachPixel(m_surface.get(), m_width, m_height, [&out](std::uint32_t p) {
        out.push_back(static_cast<std::uint8_t>(p >> 16));
        out.push_back(static_cast<std::uint8_t>(p >> 8));
        out.push_back(static_cast<std::uint8_t>(p));
    });
    return out;
}

}  // namespace assetgen
