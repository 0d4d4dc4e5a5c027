// Owning handles for SDL's renderer objects, so that every texture and renderer is freed exactly
// once. A renderer must outlive its textures: declare it before them.
#pragma once

#include <SDL.h>

#include <memory>

namespace engine {

struct SdlTextureDestroyer {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
using SdlTexturePtr = std::unique_ptr<SDL_Texture, SdlTextureDestroyer>;

struct SdlRendererDestroyer {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
using SdlRendererPtr = std::unique_ptr<SDL_Renderer, SdlRendererDestroyer>;

}  // namespace engine
