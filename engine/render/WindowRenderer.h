// Draws frames on the GPU through an accelerated SDL renderer (OpenGL or OpenGL ES 2, chosen by
// SDL) straight into the window, at the window's pixel size: textures are uploaded once and
// stay on the GPU (small ones, such as labels, share one page), quads go out in geometry batches
// (one per run of the same texture and blending), groups and stencils draw into frame-sized
// render targets. Its pictures match the offscreen renderer's.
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
    // A group or a stencil being drawn: its content goes into its own render target, laid over
    // the target below as premultiplied colour when it ends.
    struct Layer {
        SDL_Texture* content = nullptr;  // null when no target could be made: draws go straight through
        SDL_Texture* outer = nullptr;
        SDL_Texture* mask = nullptr;  // the stencil's own target while it is drawn
        quad::PixelBox maskBounds;    // what the stencil covers, in frame pixels
        quad::PixelBox drawn;         // what the content covers
    };

    void addQuad(SDL_Texture* texture, int blendMode, const Vertex (&corners)[4]);
    void flushDraws() override;
    void noteDrawn(const Vertex (&corners)[4]);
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

    std::vector<Vertex> m_vertices;
    std::vector<int> m_indices;
    SDL_Texture* m_batchTexture = nullptr;
    int m_batchBlend = 0;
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
