// Owning handles for SDL's renderer objects, so that every texture and renderer is freed exactly
// once. A renderer must outlive its textures: declare it before them. SDL itself stays out of
// this header: the handles only need the types' names.
#pragma once

#include <memory>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct SdlTextureDestroyer {
    void operator()(SDL_Texture* texture) const;
};
using SdlTexturePtr = std::unique_ptr<SDL_Texture, SdlTextureDestroyer>;

struct SdlRendererDestroyer {
    void operator()(SDL_Renderer* renderer) const;
};
using SdlRendererPtr = std::unique_ptr<SDL_Renderer, SdlRendererDestroyer>;

}  // namespace engine
