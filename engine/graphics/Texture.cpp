#include "engine/graphics/Texture.h"

#include <atomic>

namespace engine {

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
