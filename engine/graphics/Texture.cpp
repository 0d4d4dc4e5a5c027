#include "engine/graphics/Texture.h"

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

}  // namespace

int Texture::addGoneListener(GoneListener listener) {
    GoneListeners& registry = goneListeners();
    // Ids count up from 1 and are not given out again, so removing a listener twice erases
    // nothing.
    registry.listeners.emplace(registry.nextId, std::move(listener));
    return registry.nextId++;
}

void Texture::removeGoneListener(int listenerId) { goneListeners().listeners.erase(listenerId); }

Texture::~Texture() {
    for (const auto& [listenerId, listener] : goneListeners().listeners) {
        listener(m_id);
    }
}

Texture* Texture::create(SurfacePtr surface, std::string name) {
    return createAutoreleased<Texture>(std::move(surface), std::move(name));
}

bool Texture::init(SurfacePtr surface, std::string name) {
    if (!surface || surface->format->format != kSurfaceFormat) {
        return false;
    }
    static std::atomic<uint64_t> nextId{1};
    m_surface = std::move(surface);
    m_name = std::move(name);
    m_id = nextId.fetch_add(1);
    return true;
}

}  // namespace engine
