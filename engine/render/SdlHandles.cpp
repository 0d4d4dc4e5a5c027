/*
 * Passes owned pointers to SDL's destroy functions; unique_ptr calls these for non-null pointers
 * only.
 */
#include "engine/render/SdlHandles.h"

#include <SDL.h>

namespace engine {

void SdlTextureDestroyer::operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }

void SdlRendererDestroyer::operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }

}  // namespace engine
