// An owned SDL surface, nameable without SDL's headers (for headers that only pass surfaces on).
#pragma once

#include <memory>

struct SDL_Surface;

namespace engine {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace engine
