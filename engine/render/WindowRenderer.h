// Draws frames on the GPU through an accelerated SDL renderer (OpenGL or OpenGL ES 2, chosen by
// SDL) straight into the window, at the window's pixel size: textures are uploaded once and
// stay on the GPU (labels, icons and the smaller sheets share one page), quads go out in
// geometry batches (one per texture and blending: a quad joins an earlier batch of its kind
// when it overlaps nothing drawn since, and upright quads are cut to the scissor box here, so a
// clipped reel does not end a batch), groups and stencils draw into frame-sized render targets.
// Its pictures match the offscreen renderer's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/SdlRenderer.h"

namespace engine {

class WindowRenderer : public SdlRenderer {
public:
    // Takes an accelerated renderer of a window.
    explicit WindowRenderer(SdlRendererPtr renderer);
    ~WindowRenderer() override;

    // Follows the window's pixel size, which may change between frames.
    void beginFrame() override;
    // Hands the last batch to SDL; presenting is the window's.
    void endFrame() override;

    void drawTexturedQuad(const TexturedQuad& quad) override;
    void drawSolidQuad(const Rect& rect, const AffineTransform& transform, Color4B color, BlendMode blend) override;
    void beginStencilContent() override;
    void beginStencilMask() override;
    void endStencil(float alphaThreshold, bool inverted) override;
    void beginGroup() override;
    void endGroup(uint8_t opacity) override;
    void prepareGroup() override;

    // Reads the window's back buffer: call between endFrame and presenting.
    std::vector<Color4B> readFrame() const override;
    // Bytes of the frame-sized render targets kept for groups and stencils.
    std::size_t layerBytes() const;
    // Geometry batches handed to SDL in the last frame.
    uint64_t batchCount() const { return m_batchCount; }
    // Textures those batches drew from (untextured batches not counted).
    std::size_t batchTextureCount() const { return m_batchTextures.size(); }

private:
    // The layout SDL_RenderGeometryRaw reads: position, colour, texture coordinates.
    struct Vertex {
        float x, y;
        Color4B color;
        float u, v;
    };
    // Quads of one texture, blending and clip, handed to SDL in one call; the boxes of its quads
    // say what a later quad must not overlap to join an earlier batch.
    struct Batch {
        SDL_Texture* texture = nullptr;
        int blendMode = 0;
        quad::PixelBox clip;  // empty: none (upright quads are cut on the CPU)
        std::vector<Vertex> vertices;
        std::vector<quad::PixelBox> boxes;
        quad::PixelBox bounds;
    };
    // A group or a stencil being drawn: its content goes into its own render target, laid over
    // the target below as premultiplied colour when it ends.
    struct Layer {
        SDL_Texture* content = nullptr;  // null when no target could be made: draws go straight through
        SDL_Texture* outer = nullptr;
        SDL_Texture* mask = nullptr;  // the stencil's own target while it is drawn
        quad::PixelBox maskBounds;    // what the stencil covers, in frame pixels
        quad::PixelBox drawn;         // what the content covers
    };

    // `clip`: the scissor box a quad that could not be cut keeps; empty for none.
    void addQuad(SDL_Texture* texture, int blendMode, const Vertex (&corners)[4], const quad::PixelBox& clip);
    // The clip of a turned quad: the scissor box, when one is pushed.
    quad::PixelBox turnedQuadClip() const { return hasScissor() ? scissor() : quad::PixelBox{}; }
    // Inside a pushed scissor box that is empty, nothing draws.
    bool scissoredAway() const { return hasScissor() && scissor().isEmpty(); }
    // The batch a quad of this kind covering `box` can join without changing the picture; null
    // when it must start a new one.
    Batch* batchToJoin(SDL_Texture* texture, int blendMode, const quad::PixelBox& clip, const quad::PixelBox& box);
    void handOver(const Batch& batch);
    // Cuts an upright quad to the scissor box, texture coordinates along; false when nothing is left.
    bool clipToScissor(Vertex (&corners)[4]) const;
    void flushDraws() override;
    // Scissor boxes go with the quads (cut here, or kept in their batch): no batch ends for them.
    void applyScissor() override {}
    void noteDrawn(const quad::PixelBox& box);
    bool insideFrame(const quad::PixelBox& box, quad::PixelBox& inside) const;
    SDL_Texture* pooledTarget(std::vector<SdlTexturePtr>& pool, std::size_t index);
    void clearToTransparent();
    Layer openLayer();
    // Whether a layer is open (`misuse` is the assertion otherwise); what was drawn so far goes into it.
    bool flushIntoInnermostLayer(const char* misuse);
    // Lays `from` over the current target inside `box` (the whole frame when null).
    void copyLayer(SDL_Texture* from, const quad::PixelBox* box, int blendMode, uint8_t modulation);
    SDL_Texture* binaryMask(SDL_Texture* mask, const quad::PixelBox& box, float alphaThreshold);

    std::vector<Batch> m_batches;  // not handed over yet; reused from frame to frame
    std::size_t m_pendingBatches = 0;
    std::vector<int> m_indices;
    uint64_t m_batchCount = 0;
    std::vector<const SDL_Texture*> m_batchTextures;  // of the last frame, each once
    std::vector<Layer> m_layers;  // innermost last
    // Render targets by nesting depth, and two scratch targets for making masks.
    std::vector<SdlTexturePtr> m_contentTargets;
    std::vector<SdlTexturePtr> m_maskTargets;
    std::vector<SdlTexturePtr> m_scratchTargets;
    bool m_warnedNoTargets = false;
};

}  // namespace engine
