// A renderer that draws nothing: counts frames and draw calls, for tests, benchmarks and the
// headless mode when no picture is asked for.
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
public:
    void beginFrame() override;
    void endFrame() override;
    uint64_t drawCount() const override { return m_drawCount; }

    void drawTexturedQuad(const TexturedQuad&) override { ++m_drawCount; }
    void drawSolidQuad(const Rect&, const AffineTransform&, Color4B, BlendMode) override { ++m_drawCount; }
    void pushScissor(const Rect&) override {}
    void popScissor() override {}
    void beginStencilContent() override {}
    void beginStencilMask() override {}
    void endStencil(float, bool) override {}
    void beginGroup() override {}
    void endGroup(uint8_t) override {}

    uint64_t frameCount() const { return m_frameCount; }

private:
    uint64_t m_drawCount = 0;
    uint64_t m_frameCount = 0;
};

}  // namespace engine
