// Draws a frame into a 32-bit surface in memory through SDL's software renderer: headless
// screenshots, tests, and the window's last fallback when it has no GPU. Frame pixels are
// design points (origin bottom-left, y up). Draws the same pictures as the window's renderer.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/SdlRenderer.h"
#include "engine/render/SurfacePtr.h"

namespace engine {

class OffscreenRenderer : public SdlRenderer {
public:
    // Check `isValid()`: SDL can fail to allocate the frame.
    OffscreenRenderer(int width, int height);
    ~OffscreenRenderer() override;

    // Stretched copies kept for pictures drawn at another size than their own.
    std::size_t stretchedCopyCount() const { return m_scaledCopies.size(); }

    void beginFrame() override;
    void endFrame() override;

    void drawTexturedQuad(const TexturedQuad& quad) override;
    void drawSolidQuad(const Rect& rect, const AffineTransform& transform, Color4B color, BlendMode blend) override;
    void beginStencilContent() override;
    void beginStencilMask() override;
    void endStencil(float alphaThreshold, bool inverted) override;
    void beginGroup() override;
    void endGroup(uint8_t opacity) override;

    // The last frame drawn: pixel (x, y) counted from the bottom-left, like design points.
    Color4B pixelAt(int x, int y) const;
    std::vector<Color4B> readFrame() const override;
    const SDL_Surface& frame() const { return *m_frame; }

private:
    // Stencils and groups draw their content straight onto the frame, over a saved copy of it.
    // A stencil goes into its own layer; where it says no, the saved pixels come back. A group
    // ends as the mix of saved and drawn pixels by its opacity, which is the group's picture
    // laid over the saved one. Content thus blends exactly as it would unclipped and opaque.
    struct Layer {
        SDL_Surface* savedFrame = nullptr;  // null when the content is not drawn onto the frame
        SDL_Texture* outerTarget = nullptr;
    };

    // A part of a texture stretched to a size, kept while it is drawn frame after frame: SDL's
    // software renderer stretches a blended picture into a scratch copy on every draw, which
    // makes a frame drawn at any scale but 1 several times slower.
    struct ScaledKey {
        uint64_t textureId;
        int x, y, width, height;  // source
        int targetWidth, targetHeight;
        bool nearest;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        std::size_t operator()(const ScaledKey& key) const;
    };
    struct ScaledCopy {
        SdlTexturePtr texture;
        uint64_t lastUsedFrame;
    };

    explicit OffscreenRenderer(SurfacePtr frame);
    SDL_Texture* scaledCopy(const Texture& texture, const quad::PixelBox& source, int width, int height);
    void dropTexture(uint64_t textureId) override;
    SDL_Texture* maskLayer(std::size_t depth);
    SDL_Surface* savedFrame(std::size_t depth);
    Layer openLayer();
    void clearTarget();

    // The frame outlives the renderer drawing into it (the destructor drops the renderer first).
    SurfacePtr m_frame;
    std::unordered_map<ScaledKey, ScaledCopy, ScaledKeyHash> m_scaledCopies;
    // One frame-sized mask layer and saved frame per nesting depth, kept from frame to frame.
    std::vector<SdlTexturePtr> m_maskLayers;
    std::vector<SurfacePtr> m_savedFrames;
    SurfacePtr m_maskPixels;
    std::vector<Layer> m_layers;  // open stencils and groups, innermost last
};

}  // namespace engine
