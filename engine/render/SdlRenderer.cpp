#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Surface.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Pictures up to this size (border included) may share the page: labels, icons, buttons, and
// the smaller sprite sheets (tournament panel, menu, guide), so that a screen drawing from
// several of them alternates no textures.
constexpr int kMaxPagedWidth = 1024;
constexpr int kMaxPagedHeight = 1024;
// Small copies kept for reuse within a frame: about as many labels as change in one.
constexpr std::size_t kMaxSpares = 32;

}  // namespace

// The listener holds `this` and tells the renderer when a texture is gone, so its copy can be
// given up.
SdlRenderer::SdlRenderer(SdlRendererPtr renderer, int width, int height)
    : m_renderer(std::move(renderer)), m_width(width), m_height(height) {
    m_goneListener = Texture::addGoneListener([this](uint64_t textureId) { dropTexture(textureId); });
}

SdlRenderer::~SdlRenderer() {
    // Comes first, so that no notice about a texture reaches an object being taken apart.
    Texture::removeGoneListener(m_goneListener);
    destroyRenderer();
}

void SdlRenderer::destroyRenderer() {
    m_lastUpload = nullptr;
    m_queued.clear();
    m_uploads.clear();
    m_uploadedBytes = 0;
    m_spares.clear();
    m_page.reset();
    m_pageCandidates.clear();
    m_pagedCount = 0;
    m_pageDrawn = false;
    if (m_packer) {
        m_packer = std::make_unique<ShelfPacker>(m_packer->side());
    }
    m_renderer.reset();
}

void SdlRenderer::setFrameSize(int width, int height) {
    m_width = width;
    m_height = height;
}

// Turns on the shared page and the reuse of small copies. Without this call m_packer is null and
// isSmall is false for every picture.
void SdlRenderer::sharePages(int side) { m_packer = std::make_unique<ShelfPacker>(side); }

// Four bytes per pixel: a page with a side of 1024 takes 4194304 bytes. It is 0 until the first
// small picture creates the page.
std::size_t SdlRenderer::pageBytes() const {
    return m_page ? static_cast<std::size_t>(m_packer->side()) * static_cast<std::size_t>(m_packer->side()) * 4u : 0u;
}

void SdlRenderer::prepareTexture(const Texture& texture) {
    const auto found = m_uploads.find(texture.id());
    const bool uploaded = found != m_uploads.end() && found->second.rowsUploaded == found->second.height;
    if (!m_renderer || uploaded || std::find(m_queued.begin(), m_queued.end(), &texture) != m_queued.end()) {
        return;
    }
    m_queued.push_back(&texture);
}

void SdlRenderer::uploadQueued() {
    std::size_t budget = kUploadBytesPerFrame;
    while (!m_queued.empty() && budget > 0) {
        const Texture& texture = *m_queued.front();
        const std::size_t rowBytes = static_cast<std::size_t>(texture.pixelsWide()) * 4u;
        const auto rowsWithin = [&](int left) { return static_cast<int>(std::clamp<std::size_t>(budget / rowBytes, 1, left)); };
        const auto found = m_uploads.find(texture.id());
        int rows = 0;
        bool uploaded = false;
        if (found == m_uploads.end()) {
            const bool nearest = texture.filter() == TextureFilter::Nearest;
            // A picture for the page goes whole (its box is written once). Making a big one's
            // copy takes a frame's share, in a frame that has uploaded nothing else; its pixels
            // go in bands from the next frame on.
            const bool whole = !nearest && isSmall(texture.pixelsWide(), texture.pixelsHigh());
            if (!whole && budget < kUploadBytesPerFrame) {
                break;
            }
            rows = whole ? texture.pixelsHigh() : 0;
            uploaded = uploadNew(texture, nearest, rows) != nullptr;
            if (!whole) {
                budget = 0;
            }
        } else if (found->second.rowsUploaded == found->second.height) {
            uploaded = true;  // drawn, and so uploaded, before its turn
        } else {
            rows = rowsWithin(found->second.height - found->second.rowsUploaded);
            uploaded = uploadRows(found->second, rows);
        }
        budget -= std::min(budget, static_cast<std::size_t>(rows) * rowBytes);
        const auto upload = m_uploads.find(texture.id());
        // One that failed goes up whole when it is drawn, or says why then.
        if (!uploaded || upload == m_uploads.end() || upload->second.rowsUploaded == upload->second.height) {
            std::erase(m_queued, &texture);
        }
    }
}

bool SdlRenderer::uploadRows(Upload& upload, int rows) {
    const SDL_Surface& surface = upload.source->surface();
    const SDL_Rect band{0, upload.rowsUploaded, upload.width, rows};
    const auto* pixels = static_cast<const uint8_t*>(surface.pixels) + static_cast<ptrdiff_t>(upload.rowsUploaded) * surface.pitch;
    if (SDL_UpdateTexture(upload.texture.get(), &band, pixels, surface.pitch) != 0) {
        log("Renderer: cannot upload texture \"%s\": %s", upload.source->name().c_str(), SDL_GetError());
        return false;
    }
    upload.rowsUploaded += rows;
    if (upload.rowsUploaded == upload.height) {
        std::erase(m_queued, upload.source);
    }
    return true;
}

void SdlRenderer::beginFrame() {
    m_drawCount = 0;
    ++m_frameNumber;
    if (!m_renderer) {
        return;
    }
    uploadQueued();
    ENGINE_ASSERT(m_scissors.empty(), "scissor calls balanced in the last frame");
    m_scissors.clear();
    selectTarget(nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer.get(), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer.get(), m_clearColor.r, m_clearColor.g, m_clearColor.b, m_clearColor.a);
    SDL_RenderClear(m_renderer.get());
}

bool SdlRenderer::isSmall(int width, int height) const {
    return m_packer && width + 2 <= kMaxPagedWidth && height + 2 <= kMaxPagedHeight;
}

// Prefers to refill a spare of exactly the same size over creating a new texture. If the refill
// fails, the spare is destroyed and a new texture is made after all. May return null.
SdlTexturePtr SdlRenderer::copyOf(const Texture& texture) {
    auto* surface = const_cast<SDL_Surface*>(&texture.surface());  // only read
    if (isSmall(texture.pixelsWide(), texture.pixelsHigh())) {
        const auto spare = std::find_if(m_spares.begin(), m_spares.end(), [&texture](const SpareCopy& copy) {
            return copy.width == texture.pixelsWide() && copy.height == texture.pixelsHigh();
        });
        if (spare != m_spares.end()) {
            SdlTexturePtr copy = std::move(spare->texture);
            m_spares.erase(spare);
            if (SDL_UpdateTexture(copy.get(), nullptr, surface->pixels, surface->pitch) == 0) {
                return copy;
            }
        }
    }
    return SdlTexturePtr(SDL_CreateTextureFromSurface(m_renderer.get(), surface));
}

// Takes ownership either way: a texture that is not kept is destroyed on return. Only
// kSurfaceFormat is kept, because copyOf later writes surface pixels into it without converting
// them.
void SdlRenderer::keepSpare(SdlTexturePtr texture, int width, int height) {
    Uint32 format = 0;
    if (!texture || m_spares.size() >= kMaxSpares || SDL_QueryTexture(texture.get(), &format, nullptr, nullptr, nullptr) != 0 ||
        format != kSurfaceFormat) {
        return;
    }
    m_spares.push_back({std::move(texture), width, height});
}

void SdlRenderer::releaseSpareCopies() { m_spares.clear(); }

SdlRenderer::Upload* SdlRenderer::uploadNew(const Texture& texture, bool nearest, int rows) {
    const int width = texture.pixelsWide(), height = texture.pixelsHigh();
    Upload upload;
    upload.rowsUploaded = height;
    upload.source = &texture;
    upload.width = width;
    upload.height = height;
    upload.bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    upload.nearest = nearest;
    const bool pageable = !nearest && isSmall(width, height);
    if (rows < height) {
        upload.texture.reset(SDL_CreateTexture(m_renderer.get(), kSurfaceFormat, SDL_TEXTUREACCESS_STATIC, width, height));
        upload.rowsUploaded = upload.texture ? 0 : height;
    }
    // Until SDL holds a draw from the page, filling it makes nobody wait: quads still batched
    // here are handed over after the new pixels are in.
    if (upload.texture) {
        SDL_SetTextureScaleMode(upload.texture.get(), nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        upload.placement = {upload.texture.get(), 0, 0, static_cast<float>(width), static_cast<float>(height)};
    } else if (!pageable || m_pageDrawn || !moveToPage(upload)) {
        upload.texture = copyOf(texture);
        if (!upload.texture) {
            log("Renderer: cannot upload texture \"%s\": %s", texture.name().c_str(), SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureScaleMode(upload.texture.get(), nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        upload.placement = {upload.texture.get(), 0, 0, static_cast<float>(width), static_cast<float>(height)};
        if (pageable) {
            m_pageCandidates.push_back(texture.id());
        }
    }
    m_uploadedBytes += upload.bytes;
    Upload& made = m_uploads[texture.id()] = std::move(upload);
    if (made.rowsUploaded < height && rows > 0 && !uploadRows(made, rows)) {
        // Drawn later, the whole picture goes up then.
        m_uploadedBytes -= made.bytes;
        m_uploads.erase(texture.id());
        return nullptr;
    }
    return &made;
}

const SdlRenderer::Placement& SdlRenderer::place(const Texture& texture) {
    static const Placement kNowhere;
    const bool nearest = texture.filter() == TextureFilter::Nearest;
    if (m_lastUpload && m_lastTextureId == texture.id() && m_lastUpload->nearest == nearest) {
        m_lastUpload->lastHandOver = m_handOvers;
        return m_lastUpload->placement;
    }
    auto found = m_uploads.find(texture.id());
    Upload* upload = found == m_uploads.end() ? uploadNew(texture, nearest, texture.pixelsHigh()) : &found->second;
    if (!upload) {
        return kNowhere;
    }
    // Drawn before the queue got to all of it: the rest goes up now.
    if (upload->rowsUploaded < upload->height && !uploadRows(*upload, upload->height - upload->rowsUploaded)) {
        return kNowhere;
    }
    m_lastTextureId = texture.id();
    m_lastUpload = upload;
    upload->lastHandOver = m_handOvers;
    if (upload->nearest != nearest) {
        // Draws already queued keep the filter they were queued with.
        flushDraws();
        SDL_RenderFlush(m_renderer.get());
        if (upload->pageBox) {
            // The page samples smoothly: a picture that wants hard edges gets a copy of its own.
            m_packer->release(*upload->pageBox);
            upload->pageBox.reset();
            --m_pagedCount;
            upload->texture = copyOf(texture);
            upload->placement = {upload->texture.get(), 0, 0, static_cast<float>(upload->width), static_cast<float>(upload->height)};
            if (!upload->texture) {
                log("Renderer: cannot upload texture \"%s\": %s", texture.name().c_str(), SDL_GetError());
                return kNowhere;
            }
        }
        SDL_SetTextureScaleMode(upload->texture.get(), nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        upload->nearest = nearest;
    }
    return upload->placement;
}

// Moves waiting pictures onto the page and opens it to new uploads again. Call it when no batched
// draw uses their own copies, since a move gives those copies up as spares.
void SdlRenderer::fillPage() {
    if (!m_packer || !m_renderer) {
        return;
    }
    for (const uint64_t textureId : m_pageCandidates) {
        const auto found = m_uploads.find(textureId);
        // Ids whose texture has gone since, or now wants hard edges, are passed over. Leaving at
        // the first failure also matters because moveToPage drops m_packer when no page can be
        // created.
        if (found != m_uploads.end() && !found->second.pageBox && !found->second.nearest && !moveToPage(found->second)) {
            break;  // the page is full
        }
    }
    m_pageCandidates.clear();
    m_pageDrawn = false;
}

// Call once for each batch given to SDL. The new count marks all earlier stamps as no longer
// batched, and a batch from the page makes new pictures keep their own copies until fillPage.
void SdlRenderer::noteHandedOver(const SDL_Texture* sheet) {
    ++m_handOvers;
    if (sheet && sheet == m_page.get()) {
        m_pageDrawn = true;
    }
}

// Returns false with the upload unchanged, so the caller can keep or make a separate copy.
bool SdlRenderer::moveToPage(Upload& upload) {
    const int side = m_packer->side();
    if (!m_page) {
        m_page.reset(SDL_CreateTexture(m_renderer.get(), kSurfaceFormat, SDL_TEXTUREACCESS_STATIC, side, side));
        if (!m_page) {
            log("Renderer: no shared page, small pictures keep copies of their own: %s", SDL_GetError());
            // Turns sharing off from here on, so SDL is not asked for the page again with every
            // small picture.
            m_packer.reset();
            return false;
        }
        SDL_SetTextureScaleMode(m_page.get(), SDL_ScaleModeLinear);
    }
    const int width = upload.width, height = upload.height;
    const std::optional<quad::PixelBox> box = m_packer->place(width + 2, height + 2);
    if (!box) {
        return false;
    }
    // The border repeats the edge pixels: smooth sampling at the edges then reads what it reads
    // from a copy of its own, which is clamped to its edge.
    const SDL_Surface& surface = upload.source->surface();
    const int borderedWidth = width + 2;
    m_borderedPixels.resize(static_cast<std::size_t>(borderedWidth) * static_cast<std::size_t>(height + 2));
    for (int y = -1; y <= height; ++y) {
        // Rows -1 and `height` fall back on the nearest real row: a picture 3 high is written as
        // rows 0, 0, 1, 2, 2.
        const int from = std::clamp(y, 0, height - 1);
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(surface.pixels) + static_cast<ptrdiff_t>(from) * surface.pitch);
        uint32_t* out = m_borderedPixels.data() + static_cast<std::ptrdiff_t>(y + 1) * borderedWidth;
        out[0] = row[0];
        std::copy(row, row + width, out + 1);
        out[width + 1] = row[width - 1];
    }
    const SDL_Rect target{box->x, box->y, box->w, box->h};
    if (SDL_UpdateTexture(m_page.get(), &target, m_borderedPixels.data(), borderedWidth * 4) != 0) {
        // Gives the room back, as no upload will refer to it.
        m_packer->release(*box);
        return false;
    }
    // Only now is the separate copy no longer needed. A new upload has none yet, and keepSpare
    // ignores a null texture.
    keepSpare(std::move(upload.texture), width, height);
    upload.pageBox = box;
    // The picture starts one pixel inside its box, past the border: a box at (100, 40) puts it at
    // (101, 41). The size given is that of the whole page.
    upload.placement = {m_page.get(), box->x + 1, box->y + 1, static_cast<float>(side), static_cast<float>(side)};
    ++m_pagedCount;
    return true;
}

void SdlRenderer::dropTexture(uint64_t textureId) {
    // Told while the texture still holds the id that goes.
    std::erase_if(m_queued, [textureId](const Texture* queued) { return queued->id() == textureId; });
    const auto found = m_uploads.find(textureId);
    if (found == m_uploads.end()) {
        return;
    }
    Upload& upload = found->second;
    // A draw still batched here may use the copy (SDL itself looks after the draws it holds: it
    // runs them before a texture they use is changed or destroyed).
    if (upload.lastHandOver == m_handOvers) {
        flushDraws();
    }
    if (m_lastUpload == &upload) {
        m_lastUpload = nullptr;
    }
    if (upload.pageBox) {
        m_packer->release(*upload.pageBox);
        --m_pagedCount;
    } else if (isSmall(upload.width, upload.height) && upload.rowsUploaded == upload.height) {
        keepSpare(std::move(upload.texture), upload.width, upload.height);
    }
    m_uploadedBytes -= upload.bytes;
    m_uploads.erase(found);
}

// Always pushes one entry, even for an empty or unusable rectangle, so that each popScissor takes
// off its own.
void SdlRenderer::pushScissor(const Rect& frameRect) {
    // The identity transform passes the scale test, so this turns away only rectangles with a NaN
    // or infinite value.
    if (!quad::isDrawable(frameRect, AffineTransform::identity())) {
        m_scissors.push_back({});
        applyScissor();
        return;
    }
    const quad::PixelBox box = quad::uprightBox(frameRect, AffineTransform::identity(), m_height);
    // The innermost box is already cut to all those around it, so meeting that one is enough.
    // Inside x 0 to 100, a box from 50 to 150 becomes 50 to 100.
    const SDL_Rect outer = m_scissors.empty() ? SDL_Rect{0, 0, m_width, m_height}
                                              : SDL_Rect{scissor().x, scissor().y, scissor().w, scissor().h};
    const SDL_Rect wanted{box.x, box.y, box.w, box.h};
    SDL_Rect inside{};
    if (box.isEmpty() || !SDL_IntersectRect(&wanted, &outer, &inside)) {
        inside = {0, 0, 0, 0};
    }
    m_scissors.push_back({inside.x, inside.y, inside.w, inside.h});
    applyScissor();
}

void SdlRenderer::popScissor() {
    ENGINE_ASSERT(!m_scissors.empty(), "popScissor matches a pushScissor");
    if (!m_scissors.empty()) {
        m_scissors.pop_back();
    }
    applyScissor();
}

// Sends the batched draws off first, as they were made under the old clip. An empty stack means no
// clip at all.
void SdlRenderer::applyScissor() {
    if (!m_renderer) {
        return;
    }
    flushDraws();
    if (m_scissors.empty()) {
        SDL_RenderSetClipRect(m_renderer.get(), nullptr);
        return;
    }
    const SDL_Rect box{scissor().x, scissor().y, scissor().w, scissor().h};
    SDL_RenderSetClipRect(m_renderer.get(), &box);
}

void SdlRenderer::selectTarget(SDL_Texture* target) {
    flushDraws();
    SDL_SetRenderTarget(m_renderer.get(), target);
    // SDL does not carry the clip over to another target, so it is set again after the switch.
    applyScissor();
}

// Writes what readFrame returns, top row first. An empty frame, a failed surface and a failed
// write all end in the same log line and false.
bool SdlRenderer::savePng(const std::string& path) const {
    const std::vector<Color4B> pixels = readFrame();
    SurfacePtr picture = pixels.empty() ? nullptr : createSurface(m_width, m_height);
    if (picture) {
        for (int y = 0; y < m_height; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(picture->pixels) + static_cast<ptrdiff_t>(y) * picture->pitch);
            for (int x = 0; x < m_width; ++x) {
                const Color4B c = pixels[static_cast<std::size_t>(y) * m_width + x];
                // Packs alpha, red, green and blue from the top byte down: an opaque (255, 128, 0)
                // becomes 0xFFFF8000.
                row[x] = (Uint32{c.a} << 24) | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b;
            }
        }
    }
    if (!picture || IMG_SavePNG(picture.get(), path.c_str()) != 0) {
        log("Renderer: cannot write screenshot \"%s\": %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
