#include "engine/render/Texture.h"

#include "engine/render/Surface.h"

#include <algorithm>
#include <atomic>
#include <map>

namespace engine {
namespace {

struct GoneListeners {
    std::map<int, Texture::GoneListener> listeners;
    int nextId = 1;
};

// Never destroyed: textures held by other statics may still go at exit.
GoneListeners& goneListeners() {
    static auto* listeners = new GoneListeners();
    return *listeners;
}

void tellTextureGone(uint64_t id) {
    for (const auto& [listenerId, listener] : goneListeners().listeners) {
        listener(id);
    }
}

}  // namespace

Texture::~Texture() { tellTextureGone(m_id); }

int Texture::addGoneListener(GoneListener listener) {
    GoneListeners& registry = goneListeners();
    registry.listeners.emplace(registry.nextId, std::move(listener));
    return registry.nextId++;
}

void Texture::removeGoneListener(int listenerId) { goneListeners().listeners.erase(listenerId); }

Texture* Texture::create(SurfacePtr surface, std::string name) {
    return createAutoreleased<Texture>(std::move(surface), std::move(name));
}

bool Texture::init(SurfacePtr surface, std::string name) {
    if (!surface || surface->format->format != kSurfaceFormat) {
        return false;
    }
    m_surface = std::move(surface);
    m_width = m_surface->w;
    m_height = m_surface->h;
    takeNewPixels(std::move(name));
    return true;
}

void Texture::repaint(std::string name, const std::function<void(SDL_Surface&)>& paint) {
    tellTextureGone(m_id);
    paint(*m_surface);
    takeNewPixels(std::move(name));
}

void Texture::takeNewPixels(std::string name) {
    static std::atomic<uint64_t> nextId{1};
    m_name = std::move(name);
    m_id = nextId.fetch_add(1);
    m_opaque = true;
    for (int y = 0; y < m_surface->h && m_opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(m_surface->pixels) + static_cast<ptrdiff_t>(y) * m_surface->pitch);
        m_opaque = std::all_of(row, row + m_surface->w, [](Uint32 pixel) { return (pixel >> 24) == 0xff; });
    }
}

Color4B Texture::pixelAt(int x, int y) const { return readPixel(*m_surface, x, y); }

}  // namespace engine
