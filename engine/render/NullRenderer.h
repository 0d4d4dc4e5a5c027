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

    uint64_t frameCount() const { return m_frameCount; }

protected:
    // Subclasses that accept draw calls count each one here.
    void countDraw() { ++m_drawCount; }

private:
    uint64_t m_drawCount = 0;
    uint64_t m_frameCount = 0;
};

}  // namespace engine
