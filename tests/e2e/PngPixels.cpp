#include "PngPixels.h"

#include <fstream>
#include <iterator>
#include <vector>

PngPixels::PngPixels(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    m_surface = engine::decodeImage(bytes, error);
}

std::vector<engine::Color4B> PngPixels::pixels() const {
    std::vector<engine::Color4B> all;
    for (int y = 0; m_surface && y < m_surface->h; ++y) {
        for (int x = 0; x < m_surface->w; ++x) {
            all.push_back(engine::readPixel(*m_surface, x, y));
        }
    }
    return all;
}

double PngPixels::meanLuminance() const {
    if (!m_surface) {
        return 0.0;
    }
    double sum = 0.0;
    for (int y = 0; y < m_surface->h; ++y) {
        for (int x = 0; x < m_surface->w; ++x) {
            const engine::Color4B pixel = engine::readPixel(*m_surface, x, y);
            sum += 0.299 * pixel.r + 0.587 * pixel.g + 0.114 * pixel.b;
        }
    }
    // The width is made a double first, so the pixel count cannot overflow an int.
    return sum / (static_cast<double>(m_surface->w) * m_surface->h);
}
