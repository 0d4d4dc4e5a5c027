#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/Log.h"
#include "engine/graphics/Surface.h"
#include "engine/graphics/Texture.h"

namespace engine {

SdlRenderer::SdlRenderer(SdlRendererPtr renderer, int width, int height)
    : m_renderer(std::move(renderer)), m_width(width), m_height(height) {
    m_goneListener = Texture::addGoneListener([this](uint64_t textureId) { dropTexture(textureId); });
}

SdlRenderer::~SdlRenderer() {
    Texture::removeGoneListener(m_goneListener);
    destroyRenderer();
}

void SdlRenderer::destroyRenderer() {
    m_lastUpload = nullptr;
    m_uploads.clear();
    m_uploadedBytes = 0;
    m_renderer.reset();
}

void SdlRenderer::setFrameSize(int width, int height) {
    m_width = width;
    m_height = height;
}

void SdlRenderer::beginFrame() {
    m_drawCount = 0;
    ++m_frameNumber;
    if (!m_renderer) {
        return;
    }
    ENGINE_ASSERT(m_scissors.empty(), "scissor calls balanced in the last frame");
    m_scissors.clear();
    selectTarget(nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer.get(), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer.get(), m_clearColor.r, m_clearColor.g, m_clearColor.b, m_clearColor.a);
    SDL_RenderClear(m_renderer.get());
}

SDL_Texture* SdlRenderer::upload(const Texture& texture) {
    const bool nearest = texture.filter() == TextureFilter::Nearest;
    if (m_lastUpload && m_lastTextureId == texture.id() && m_lastUpload->nearest == nearest) {
        return m_lastUpload->texture.get();
    }
    auto found = m_uploads.find(texture.id());
    if (found == m_uploads.end()) {
        SdlTexturePtr uploaded(SDL_CreateTextureFromSurface(m_renderer.get(), const_cast<SDL_Surface*>(&texture.surface())));
        if (!uploaded) {
            log("Renderer: cannot upload texture \"%s\": %s", texture.name().c_str(), SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureScaleMode(uploaded.get(), nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        const std::size_t bytes = static_cast<std::size_t>(texture.pixelsWide()) * static_cast<std::size_t>(texture.pixelsHigh()) * 4u;
        m_uploadedBytes += bytes;
        found = m_uploads.emplace(texture.id(), Upload{std::move(uploaded), bytes, nearest}).first;
    }
    Upload& upload = found->second;
    m_lastTextureId = texture.id();
    m_lastUpload = &upload;
    if (upload.nearest != nearest) {
        // Draws already queued keep the filter they were queued with.
        flushDraws();
        SDL_RenderFlush(m_renderer.get());
        SDL_SetTextureScaleMode(upload.texture.get(), nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        upload.nearest = nearest;
    }
    return upload.texture.get();
}

void SdlRenderer::dropTexture(uint64_t textureId) {
    const auto found = m_uploads.find(textureId);
    if (found == m_uploads.end()) {
        return;
    }
    // A draw still queued may use the copy.
    flushDraws();
    if (m_lastUpload == &found->second) {
        m_lastUpload = nullptr;
    }
    m_uploadedBytes -= found->second.bytes;
    m_uploads.erase(found);
}

void SdlRenderer::pushScissor(const Rect& frameRect) {
    if (!quad::isDrawable(frameRect, AffineTransform::identity())) {
        m_scissors.push_back({});
        applyScissor();
        return;
    }
    const quad::PixelBox box = quad::uprightBox(frameRect, AffineTransform::identity(), m_height);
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
    applyScissor();
}

bool SdlRenderer::savePng(const std::string& path) const {
    const std::vector<Color4B> pixels = readFrame();
    SurfacePtr picture = pixels.empty() ? nullptr : createSurface(m_width, m_height);
    if (picture) {
        for (int y = 0; y < m_height; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(picture->pixels) + static_cast<ptrdiff_t>(y) * picture->pitch);
            for (int x = 0; x < m_width; ++x) {
                const Color4B c = pixels[static_cast<std::size_t>(y) * m_width + x];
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
