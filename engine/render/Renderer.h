// The drawing interface a frame is visited into. The director brackets every frame with
// beginFrame/endFrame; nodes hand their draw calls to it from Node::draw. Transforms given to
// draws map node coordinates to frame pixels (origin bottom-left, y up).
#pragma once

#include <cstdint>

#include "engine/math/Geometry.h"

namespace engine {

class Texture;

enum class BlendMode {
    Normal,    // source over destination by the source's alpha
    Additive,  // source added to destination: glows and light effects
};

struct TexturedQuad {
    const Texture* texture = nullptr;
    // Texture pixels, counted from the texture's top-left corner.
    Rect source;
    // Node coordinates (y up) the source is stretched over.
    Rect destination;
    AffineTransform transform;
    // Tint multiplied into the texture's colour, and opacity.
    Color4B color;
    BlendMode blend = BlendMode::Normal;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void beginFrame() = 0;
    virtual void endFrame() = 0;

    // Draw calls handed over since the start of the current frame.
    virtual uint64_t drawCount() const = 0;

    // Has the renderer's copy of the texture made ahead, between frames (it may spread the work
    // over the next ones), so that its first draw costs no upload. The texture must stay alive
    // or tell its going; renderers that keep no copies do nothing.
    virtual void prepareTexture(const Texture&) {}

    // The texture's own filter decides nearest or linear sampling.
    virtual void drawTexturedQuad(const TexturedQuad& quad) = 0;
    virtual void drawSolidQuad(const Rect& rect, const AffineTransform& transform, Color4B color, BlendMode blend) = 0;

    // Draws until the matching pop stay inside this frame-pixel rectangle (and inside every
    // box pushed before it).
    virtual void pushScissor(const Rect& frameRect) = 0;
    virtual void popScissor() = 0;

    // Stencil clipping: draws after beginStencilContent are the clipped content, draws after
    // beginStencilMask the stencil; endStencil keeps the content where the stencil's alpha
    // exceeds the threshold (or, inverted, everywhere else). Clipped content may hold further
    // clipping; a stencil itself is drawn unclipped.
    virtual void beginStencilContent() = 0;
    virtual void beginStencilMask() = 0;
    virtual void endStencil(float alphaThreshold, bool inverted) = 0;

    // Group opacity: draws until the matching endGroup form one picture, laid over what is below
    // at `opacity`, so overlapping parts do not show through each other. Groups nest.
    virtual void beginGroup() = 0;
    virtual void endGroup(uint8_t opacity) = 0;
    // Between frames: makes what the first group draws into, and draws into it and from it
    // once, so that the first cross-fade or fading dialog does not pay for that set-up in its
    // frame. Renderers without such pictures do nothing.
    virtual void prepareGroup() {}
};

}  // namespace engine
