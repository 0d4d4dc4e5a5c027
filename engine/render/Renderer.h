// The drawing interface a frame is visited into. The director brackets every frame with
// beginFrame/endFrame; nodes hand their draw calls to it from Node::draw. Transforms given to
// draws map node coordinates to frame pixels (origin bottom-left, y up).
#pragma once

#include <cstdint>

namespace engine {

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void beginFrame() = 0;
    virtual void endFrame() = 0;

    // Draw calls handed over since the start of the current frame.
    virtual uint64_t drawCount() const = 0;
};

}  // namespace engine
