/*
 * Restarts the draw count with each frame and counts frames as they end.
 */
#include "engine/render/NullRenderer.h"

namespace engine {

void NullRenderer::beginFrame() { m_drawCount = 0; }

void NullRenderer::endFrame() { ++m_frameCount; }

}  // namespace engine
