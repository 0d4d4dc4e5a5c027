// What the offscreen (software) and window (GPU) renderers share: both draw through an SDL
// renderer. Here: each texture's copy in that renderer, made on first draw and dropped with the
// texture, with the memory the copies take; the scissor stack; the frame's size and clear.
// With shared pages (the GPU renderer), small pictures go into one page texture, so that runs of
// labels and icons draw as one batch, and a counting label costs an update of its box, not a new
// GPU texture. The page is only written while SDL holds no draw from it (else the driver would
// wait for the GPU): a picture that comes later in a frame gets a copy of its own, made from the
// copy of a picture of its size that went if there is one, and moves into the page next frame.
// Textures prepared ahead go up at the start of the frames that follow, a megabyte or two a
// frame (a big sheet's copy is made in a frame of its own, its pixels go in bands of rows), so
// that no frame carries a whole screen's uploads; one drawn before it is all up is completed
// first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/QuadMath.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/ShelfPacker.h"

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

    // Bytes of prepared textures uploaded at the start of a frame, at most (a picture that goes
    // into the shared page goes whole, and at least one row goes; a frame that makes a big
    // copy uploads nothing more).
    static constexpr std::size_t kUploadBytesPerFrame = 2u << 20;

    // Textures uploaded (or being uploaded) and still alive, and the bytes their copies take in
    // the SDL renderer.
    std::size_t uploadedTextureCount() const { return m_uploads.size(); }
    // Prepared textures not all up yet.
    std::size_t queuedTextureCount() const { return m_queued.size(); }
    std::size_t uploadedTextureBytes() const { return m_uploadedBytes; }
    // Of those, the ones drawn from the shared page, and the bytes the page itself takes.
    std::size_t pagedTextureCount() const { return m_pagedCount; }
    std::size_t pageBytes() const;

    void beginFrame() override;
    // Queued: see uploadQueued().
    void prepareTexture(const Texture& texture) override;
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

    // Where a texture's pixels are drawn from: its own copy, or its box of the shared page.
    struct Placement {
        SDL_Texture* sheet = nullptr;
        int x = 0;  // the texture's top-left corner in the sheet
        int y = 0;
        float sheetWidth = 0;
        float sheetHeight = 0;
    };

    SDL_Renderer* sdl() const { return m_renderer.get(); }
    void setFrameSize(int width, int height);
    // Turns on the shared page (a square of `side` pixels, made when first needed) and the reuse
    // of small copies.
    void sharePages(int side);
    // Moves the small textures uploaded on their own since the last call that are still alive
    // into the page; call while nothing queued draws from it, i.e. before the frame's first draw.
    // Until a draw from the page is handed to SDL, new small textures go straight into it.
    void fillPage();
    // Called with the sheet of every batch handed to SDL.
    void noteHandedOver(const SDL_Texture* sheet);
    // Drops the small copies kept for reuse that this frame did not take.
    void releaseSpareCopies();
    // The texture's pixels with its filter applied; a null sheet, with a log line, when they
    // cannot be uploaded.
    const Placement& place(const Texture& texture);
    SDL_Texture* upload(const Texture& texture) { return place(texture).sheet; }
    // Drops every copy and the renderer (for owners whose frame must outlive the renderer).
    void destroyRenderer();
    // Called before SDL state that queued draws depend on changes.
    virtual void flushDraws() {}
    virtual void dropTexture(uint64_t textureId);
    void selectTarget(SDL_Texture* target);
    // Puts the top of the scissor stack into effect for the draws that follow.
    virtual void applyScissor();
    bool hasScissor() const { return !m_scissors.empty(); }
    const quad::PixelBox& scissor() const { return m_scissors.back(); }

    uint64_t m_drawCount = 0;
    uint64_t m_frameNumber = 0;
    Color4B m_clearColor{0, 0, 0, 255};

private:
    struct Upload {
        SdlTexturePtr texture;  // null while in the page
        std::optional<quad::PixelBox> pageBox;  // with a border of one pixel
        Placement placement;
        const Texture* source = nullptr;  // valid while the upload lives: it goes with the texture
        int width = 0;
        int height = 0;
        std::size_t bytes = 0;
        bool nearest = false;
        uint64_t lastHandOver = 0;  // the hand-over count when it was last drawn
        int rowsUploaded = 0;  // the texture's height once it is all up
    };
    struct SpareCopy {
        SdlTexturePtr texture;
        int width = 0;
        int height = 0;
    };

    // A copy of its own for `texture`, with `rows` of its pixels (from the top) in it.
    Upload* uploadNew(const Texture& texture, bool nearest, int rows);
    // Puts rows of a partly uploaded texture into its copy; false, with a log line, on failure.
    bool uploadRows(Upload& upload, int rows);
    // The queued textures' pixels, up to kUploadBytesPerFrame; called before the frame's first draw.
    void uploadQueued();
    SdlTexturePtr copyOf(const Texture& texture);
    bool isSmall(int width, int height) const;
    bool moveToPage(Upload& upload);
    void keepSpare(SdlTexturePtr texture, int width, int height);

    SdlRendererPtr m_renderer;
    // After the renderer: its textures go first.
    std::unordered_map<uint64_t, Upload> m_uploads;
    SdlTexturePtr m_page;
    std::unique_ptr<ShelfPacker> m_packer;  // set when pages are shared
    std::vector<uint64_t> m_pageCandidates;
    std::vector<const Texture*> m_queued;  // in the order prepared; a texture leaves as it goes
    std::vector<SpareCopy> m_spares;
    std::vector<uint32_t> m_borderedPixels;  // scratch for page uploads
    std::size_t m_pagedCount = 0;
    bool m_pageDrawn = false;  // SDL holds a draw from it since it was last filled
    uint64_t m_handOvers = 0;  // batches handed to SDL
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
