// What the offscreen (software) and window (GPU) renderers share: both draw through an SDL
// renderer. Here: each texture's copy in that renderer, made on first draw and dropped with the
// texture, with the memory the copies take; the scissor stack; the frame's size and clear.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/QuadMath.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlHandles.h"

namespace engine {

class SdlRenderer : public Renderer {
public:
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    bool isValid() const { return m_renderer != nullptr; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // The colour the frame starts from.
    void setClearColor(Color4B color) { m_clearColor = color; }

    // Textures uploaded and still alive, and the bytes their copies take in the SDL renderer.
    std::size_t uploadedTextureCount() const { return m_uploads.size(); }
    std::size_t uploadedTextureBytes() const { return m_uploadedBytes; }

    void beginFrame() override;
    uint64_t drawCount() const override { return m_drawCount; }
    void pushScissor(const Rect& frameRect) override;
    void popScissor() override;

    // The last frame drawn, top row first; empty when it cannot be read.
    virtual std::vector<Color4B> readFrame() const = 0;
    // False, with a log line, when the file cannot be written.
    bool savePng(const std::string& path) const;

protected:
    // Takes the renderer; a null one makes an invalid renderer that draws nothing.
    SdlRenderer(SdlRendererPtr renderer, int width, int height);

    SDL_Renderer* sdl() const { return m_renderer.get(); }
    void setFrameSize(int width, int height);
    // The texture's copy with its filter applied; null, with a log line, when it cannot be made.
    SDL_Texture* upload(const Texture& texture);
    // Drops every copy and the renderer (for owners whose frame must outlive the renderer).
    void destroyRenderer();
    // Called before SDL state that queued draws depend on changes.
    virtual void flushDraws() {}
    virtual void dropTexture(uint64_t textureId);
    void selectTarget(SDL_Texture* target);
    void applyScissor();
    bool hasScissor() const { return !m_scissors.empty(); }
    const quad::PixelBox& scissor() const { return m_scissors.back(); }

    uint64_t m_drawCount = 0;
    uint64_t m_frameNumber = 0;
    Color4B m_clearColor{0, 0, 0, 255};

private:
    struct Upload {
        SdlTexturePtr texture;
        std::size_t bytes = 0;
        bool nearest = false;
    };

    SdlRendererPtr m_renderer;
    // After the renderer: its textures go first.
    std::unordered_map<uint64_t, Upload> m_uploads;
    // The last texture drawn: runs of quads from one atlas skip the lookup.
    uint64_t m_lastTextureId = 0;
    Upload* m_lastUpload = nullptr;
    std::size_t m_uploadedBytes = 0;
    int m_goneListener = 0;
    int m_width = 0;
    int m_height = 0;
    std::vector<quad::PixelBox> m_scissors;  // each already inside the one below
};

}  // namespace engine
