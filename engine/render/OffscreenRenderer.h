// The engine's one rasteriser: draws a frame into a 32-bit surface in memory through SDL's
// software renderer. Headless screenshots read that surface; the window shows the same surface,
// so both draw the same picture. Frame pixels are design points (origin bottom-left, y up).
#pragma once

#include <SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/graphics/Surface.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlHandles.h"

namespace engine {

class OffscreenRenderer : public Renderer {
public:
    // Check `isValid()`: SDL can fail to allocate the frame.
    OffscreenRenderer(int width, int height);
    ~OffscreenRenderer() override;
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool isValid() const { return m_renderer != nullptr; }
    int width() const { return m_frame ? m_frame->w : 0; }
    int height() const { return m_frame ? m_frame->h : 0; }

    // Textures uploaded and still alive.
    std::size_t uploadedTextureCount() const { return m_uploads.size(); }
    // Stretched copies kept for pictures drawn at another size than their own.
    std::size_t stretchedCopyCount() const { return m_scaledCopies.size(); }
    // The colour the frame starts from.
    void setClearColor(Color4B color) { m_clearColor = color; }

    void beginFrame() override;
    void endFrame() override;
    uint64_t drawCount() const override { return m_drawCount; }

    void drawTexturedQuad(const TexturedQuad& quad) override;
    void drawSolidQuad(const Rect& rect, const AffineTransform& transform, Color4B color, BlendMode blend) override;
    void pushScissor(const Rect& frameRect) override;
    void popScissor() override;
    void beginStencilContent() override;
    void beginStencilMask() override;
    void endStencil(float alphaThreshold, bool inverted) override;
    void beginGroup() override;
    void endGroup(uint8_t opacity) override;

    // The last frame drawn: pixel (x, y) counted from the bottom-left, like design points.
    Color4B pixelAt(int x, int y) const;
    const SDL_Surface& frame() const { return *m_frame; }
    // False, with a log line, when the file cannot be written.
    bool savePng(const std::string& path) const;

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

    SDL_Texture* upload(const Texture& texture);
    SDL_Texture* scaledCopy(const Texture& texture, const SDL_Rect& source, int width, int height);
    void dropUpload(uint64_t textureId);
    void applyScissor();
    void selectTarget(SDL_Texture* target);
    SDL_Texture* maskLayer(std::size_t depth);
    SDL_Surface* savedFrame(std::size_t depth);
    Layer openLayer();
    void clearTarget();
    void drawGeometry(SDL_Texture* texture, const SDL_Vertex (&corners)[4]);

    // Declared in the order they depend on each other: the frame outlives the renderer drawing
    // into it, which outlives its textures.
    SurfacePtr m_frame;
    SdlRendererPtr m_renderer;
    // Each texture's copy in SDL's renderer, made on first draw, dropped when the texture goes.
    std::unordered_map<uint64_t, SdlTexturePtr> m_uploads;
    std::unordered_map<ScaledKey, ScaledCopy, ScaledKeyHash> m_scaledCopies;
    uint64_t m_frameNumber = 0;
    // One frame-sized mask layer and saved frame per nesting depth, kept from frame to frame.
    std::vector<SdlTexturePtr> m_maskLayers;
    std::vector<SurfacePtr> m_savedFrames;
    SurfacePtr m_maskPixels;
    Color4B m_clearColor{0, 0, 0, 255};
    uint64_t m_drawCount = 0;
    int m_goneListener = 0;
    std::vector<SDL_Rect> m_scissors;  // SDL pixels (y down), each already inside the one below
    std::vector<Layer> m_layers;  // open stencils and groups, innermost last
};

}  // namespace engine
