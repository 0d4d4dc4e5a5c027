#include "engine/render/OffscreenRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/graphics/Texture.h"

namespace engine {
namespace {

SDL_BlendMode sdlBlendMode(BlendMode blend) { return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

int roundToPixel(float value) { return static_cast<int>(std::lround(value)); }

bool isUprightScaling(const AffineTransform& t) {
    constexpr float kEpsilon = 1e-5f;
    return std::fabs(t.b) < kEpsilon && std::fabs(t.c) < kEpsilon && t.a > 0.0f && t.d > 0.0f;
}

// Turned and scaled, but neither skewed nor mirrored: the axes stay square to each other.
bool isTurnedScaling(const AffineTransform& t) {
    const float scale = std::fabs(t.a) + std::fabs(t.b) + std::fabs(t.c) + std::fabs(t.d);
    return std::fabs(t.a * t.c + t.b * t.d) < 1e-4f * scale * scale && t.a * t.d - t.b * t.c > 0.0f;
}

SDL_Color sdlColor(Color4B color) { return {color.r, color.g, color.b, color.a}; }

// A node scaled to nothing, or moved to NaN or infinity, draws nothing.
bool isDrawable(const Rect& rect, const AffineTransform& t) {
    for (const float value : {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height, t.a, t.b, t.c, t.d, t.tx, t.ty}) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    return t.a * t.d - t.b * t.c != 0.0f;
}

}  // namespace

OffscreenRenderer::OffscreenRenderer(int width, int height) : m_frame(createSurface(std::max(width, 1), std::max(height, 1))) {
    if (m_frame) {
        m_renderer.reset(SDL_CreateSoftwareRenderer(m_frame.get()));
    }
    if (!m_renderer) {
        log("OffscreenRenderer: cannot create a %dx%d frame: %s", width, height, SDL_GetError());
    }
    m_goneListener = Texture::addGoneListener([this](uint64_t textureId) { dropUpload(textureId); });
}

OffscreenRenderer::~OffscreenRenderer() { Texture::removeGoneListener(m_goneListener); }

void OffscreenRenderer::beginFrame() {
    m_drawCount = 0;
    ++m_frameNumber;
    if (!m_renderer) {
        return;
    }
    ENGINE_ASSERT(m_scissors.empty() && m_layers.empty(), "scissor, stencil and group calls balanced in the last frame");
    m_scissors.clear();
    m_layers.clear();
    selectTarget(nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer.get(), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer.get(), m_clearColor.r, m_clearColor.g, m_clearColor.b, m_clearColor.a);
    SDL_RenderClear(m_renderer.get());
}

void OffscreenRenderer::endFrame() {
    if (m_renderer) {
        SDL_RenderFlush(m_renderer.get());
    }
    // Copies skipped for a whole frame go: what animates its scale makes a new one each frame.
    std::erase_if(m_scaledCopies, [this](const auto& entry) { return entry.second.lastUsedFrame + 1 < m_frameNumber; });
}

std::size_t OffscreenRenderer::ScaledKeyHash::operator()(const ScaledKey& key) const {
    std::size_t hash = std::hash<uint64_t>()(key.textureId);
    for (const int value : {key.x, key.y, key.width, key.height, key.targetWidth, key.targetHeight, key.nearest ? 1 : 0}) {
        hash = hash * 1000003u ^ std::hash<int>()(value);
    }
    return hash;
}

SDL_Texture* OffscreenRenderer::scaledCopy(const Texture& texture, const SDL_Rect& source, int width, int height) {
    constexpr int kLargestCopy = 4096;
    if (width > kLargestCopy || height > kLargestCopy) {
        return nullptr;
    }
    const bool nearest = texture.filter() == TextureFilter::Nearest;
    const ScaledKey key{texture.id(), source.x, source.y, source.w, source.h, width, height, nearest};
    if (const auto found = m_scaledCopies.find(key); found != m_scaledCopies.end()) {
        found->second.lastUsedFrame = m_frameNumber;
        return found->second.texture.get();
    }
    const SurfacePtr stretched = createSurface(width, height);
    if (!stretched) {
        return nullptr;
    }
    SDL_Rect from = source;
    auto* pixels = const_cast<SDL_Surface*>(&texture.surface());  // only read
    const int result = nearest ? SDL_SoftStretch(pixels, &from, stretched.get(), nullptr)
                               : SDL_SoftStretchLinear(pixels, &from, stretched.get(), nullptr);
    SdlTexturePtr copy(result == 0 ? SDL_CreateTextureFromSurface(m_renderer.get(), stretched.get()) : nullptr);
    if (!copy) {
        return nullptr;
    }
    return m_scaledCopies.emplace(key, ScaledCopy{std::move(copy), m_frameNumber}).first->second.texture.get();
}

SDL_Texture* OffscreenRenderer::upload(const Texture& texture) {
    if (const auto found = m_uploads.find(texture.id()); found != m_uploads.end()) {
        return found->second.get();
    }
    SdlTexturePtr uploaded(SDL_CreateTextureFromSurface(m_renderer.get(), const_cast<SDL_Surface*>(&texture.surface())));
    if (!uploaded) {
        log("OffscreenRenderer: cannot upload texture \"%s\": %s", texture.name().c_str(), SDL_GetError());
        return nullptr;
    }
    return m_uploads.emplace(texture.id(), std::move(uploaded)).first->second.get();
}

void OffscreenRenderer::dropUpload(uint64_t textureId) {
    m_uploads.erase(textureId);
    std::erase_if(m_scaledCopies, [textureId](const auto& entry) { return entry.first.textureId == textureId; });
}

void OffscreenRenderer::drawTexturedQuad(const TexturedQuad& quad) {
    ++m_drawCount;
    if (!m_renderer || !quad.texture || quad.color.a == 0 || !isDrawable(quad.destination, quad.transform)) {
        return;
    }
    SDL_Texture* texture = upload(*quad.texture);
    if (!texture) {
        return;
    }
    const bool covers = quad.blend == BlendMode::Normal && quad.texture->isOpaque() && quad.color.a == 255;
    const SDL_BlendMode blendMode = covers ? SDL_BLENDMODE_NONE : sdlBlendMode(quad.blend);
    SDL_SetTextureBlendMode(texture, blendMode);
    const Rect& d = quad.destination;
    const int frameHeight = height();
    if (isUprightScaling(quad.transform)) {
        const Vec2 low = quad.transform.apply(d.origin);
        const Vec2 high = quad.transform.apply({d.maxX(), d.maxY()});
        const SDL_Rect target{roundToPixel(low.x), frameHeight - roundToPixel(high.y), roundToPixel(high.x) - roundToPixel(low.x),
                              roundToPixel(high.y) - roundToPixel(low.y)};
        const Rect& s = quad.source;
        const SDL_Rect source{roundToPixel(s.minX()), roundToPixel(s.minY()), roundToPixel(s.maxX()) - roundToPixel(s.minX()),
                              roundToPixel(s.maxY()) - roundToPixel(s.minY())};
        if (target.w <= 0 || target.h <= 0 || source.w <= 0 || source.h <= 0) {
            return;
        }
        SDL_Texture* drawn = texture;
        const SDL_Rect* part = &source;
        if (target.w != source.w || target.h != source.h) {
            if (SDL_Texture* stretched = scaledCopy(*quad.texture, source, target.w, target.h)) {
                drawn = stretched;
                part = nullptr;
                SDL_SetTextureBlendMode(drawn, blendMode);
            } else {
                SDL_SetTextureScaleMode(texture, quad.texture->filter() == TextureFilter::Nearest ? SDL_ScaleModeNearest
                                                                                                   : SDL_ScaleModeLinear);
            }
        }
        SDL_SetTextureColorMod(drawn, quad.color.r, quad.color.g, quad.color.b);
        SDL_SetTextureAlphaMod(drawn, quad.color.a);
        SDL_RenderCopy(m_renderer.get(), drawn, part, &target);
        return;
    }
    if (isTurnedScaling(quad.transform)) {
        // SDL turns a picture smoothly (with linear filtering); its rotation is clockwise on a
        // y-down screen, which is clockwise for us too.
        const AffineTransform& t = quad.transform;
        const Vec2 centre = t.apply({d.minX() + d.size.width / 2, d.minY() + d.size.height / 2});
        const float width = d.size.width * std::hypot(t.a, t.b);
        const float height = d.size.height * std::hypot(t.c, t.d);
        const SDL_FRect target{centre.x - width / 2, static_cast<float>(frameHeight) - centre.y - height / 2, width, height};
        const Rect& s = quad.source;
        const SDL_Rect source{roundToPixel(s.minX()), roundToPixel(s.minY()), roundToPixel(s.maxX()) - roundToPixel(s.minX()),
                              roundToPixel(s.maxY()) - roundToPixel(s.minY())};
        const double degrees = std::atan2(-t.b, t.a) * 180.0 / M_PI;
        SDL_SetTextureScaleMode(texture, quad.texture->filter() == TextureFilter::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_SetTextureColorMod(texture, quad.color.r, quad.color.g, quad.color.b);
        SDL_SetTextureAlphaMod(texture, quad.color.a);
        SDL_RenderCopyExF(m_renderer.get(), texture, &source, &target, degrees, nullptr, SDL_FLIP_NONE);
        return;
    }
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    const float textureWidth = static_cast<float>(quad.texture->pixelsWide());
    const float textureHeight = static_cast<float>(quad.texture->pixelsHigh());
    const float u0 = quad.source.minX() / textureWidth, u1 = quad.source.maxX() / textureWidth;
    const float v0 = quad.source.minY() / textureHeight, v1 = quad.source.maxY() / textureHeight;
    const auto corner = [&](Vec2 point, float u, float v) {
        const Vec2 p = quad.transform.apply(point);
        return SDL_Vertex{{p.x, static_cast<float>(frameHeight) - p.y}, sdlColor(quad.color), {u, v}};
    };
    const SDL_Vertex corners[4] = {corner(d.origin, u0, v1), corner({d.maxX(), d.minY()}, u1, v1),
                                   corner({d.minX(), d.maxY()}, u0, v0), corner({d.maxX(), d.maxY()}, u1, v0)};
    drawGeometry(texture, corners);
}

void OffscreenRenderer::drawSolidQuad(const Rect& rect, const AffineTransform& transform, Color4B color, BlendMode blend) {
    ++m_drawCount;
    if (!m_renderer || color.a == 0 || !isDrawable(rect, transform)) {
        return;
    }
    const int frameHeight = height();
    if (isUprightScaling(transform)) {
        const Vec2 low = transform.apply(rect.origin);
        const Vec2 high = transform.apply({rect.maxX(), rect.maxY()});
        const SDL_Rect target{roundToPixel(low.x), frameHeight - roundToPixel(high.y), roundToPixel(high.x) - roundToPixel(low.x),
                              roundToPixel(high.y) - roundToPixel(low.y)};
        if (target.w <= 0 || target.h <= 0) {
            return;
        }
        SDL_SetRenderDrawBlendMode(m_renderer.get(), color.a == 255 && blend == BlendMode::Normal ? SDL_BLENDMODE_NONE : sdlBlendMode(blend));
        SDL_SetRenderDrawColor(m_renderer.get(), color.r, color.g, color.b, color.a);
        SDL_RenderFillRect(m_renderer.get(), &target);
        return;
    }
    SDL_SetRenderDrawBlendMode(m_renderer.get(), sdlBlendMode(blend));
    const auto corner = [&](Vec2 point) {
        const Vec2 p = transform.apply(point);
        return SDL_Vertex{{p.x, static_cast<float>(frameHeight) - p.y}, sdlColor(color), {0, 0}};
    };
    const SDL_Vertex corners[4] = {corner(rect.origin), corner({rect.maxX(), rect.minY()}), corner({rect.minX(), rect.maxY()}),
                                   corner({rect.maxX(), rect.maxY()})};
    drawGeometry(nullptr, corners);
}

void OffscreenRenderer::drawGeometry(SDL_Texture* texture, const SDL_Vertex (&corners)[4]) {
    static constexpr int kIndices[6] = {0, 1, 2, 2, 1, 3};
    SDL_RenderGeometry(m_renderer.get(), texture, corners, 4, kIndices, 6);
}

void OffscreenRenderer::pushScissor(const Rect& frameRect) {
    if (!isDrawable(frameRect, AffineTransform::identity())) {
        m_scissors.push_back({0, 0, 0, 0});
        applyScissor();
        return;
    }
    const int frameHeight = height();
    SDL_Rect box{roundToPixel(frameRect.minX()), frameHeight - roundToPixel(frameRect.maxY()),
                 roundToPixel(frameRect.maxX()) - roundToPixel(frameRect.minX()),
                 roundToPixel(frameRect.maxY()) - roundToPixel(frameRect.minY())};
    const SDL_Rect outer = m_scissors.empty() ? SDL_Rect{0, 0, width(), frameHeight} : m_scissors.back();
    SDL_Rect inside{};
    if (box.w <= 0 || box.h <= 0 || !SDL_IntersectRect(&box, &outer, &inside)) {
        inside = {0, 0, 0, 0};
    }
    m_scissors.push_back(inside);
    applyScissor();
}

void OffscreenRenderer::popScissor() {
    ENGINE_ASSERT(!m_scissors.empty(), "popScissor matches a pushScissor");
    if (!m_scissors.empty()) {
        m_scissors.pop_back();
    }
    applyScissor();
}

void OffscreenRenderer::applyScissor() {
    if (!m_renderer) {
        return;
    }
    SDL_RenderSetClipRect(m_renderer.get(), m_scissors.empty() ? nullptr : &m_scissors.back());
}

void OffscreenRenderer::selectTarget(SDL_Texture* target) {
    SDL_SetRenderTarget(m_renderer.get(), target);
    applyScissor();
}

void OffscreenRenderer::clearTarget() {
    SDL_SetRenderDrawBlendMode(m_renderer.get(), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer.get(), 0, 0, 0, 0);
    SDL_RenderClear(m_renderer.get());
}

SDL_Texture* OffscreenRenderer::maskLayer(std::size_t depth) {
    while (m_maskLayers.size() <= depth) {
        SdlTexturePtr layer(SDL_CreateTexture(m_renderer.get(), kSurfaceFormat, SDL_TEXTUREACCESS_TARGET, width(), height()));
        if (!layer) {
            log("OffscreenRenderer: cannot create a stencil layer: %s", SDL_GetError());
            return nullptr;
        }
        m_maskLayers.push_back(std::move(layer));
    }
    return m_maskLayers[depth].get();
}

SDL_Surface* OffscreenRenderer::savedFrame(std::size_t depth) {
    while (m_savedFrames.size() <= depth) {
        SurfacePtr copy = createSurface(width(), height());
        if (!copy || copy->pitch != m_frame->pitch) {
            return nullptr;
        }
        m_savedFrames.push_back(std::move(copy));
    }
    return m_savedFrames[depth].get();
}

OffscreenRenderer::Layer OffscreenRenderer::openLayer() {
    Layer layer;
    layer.outerTarget = SDL_GetRenderTarget(m_renderer.get());
    // Inside a stencil's mask the content cannot be cut or mixed; it draws whole there.
    if (!layer.outerTarget) {
        SDL_RenderFlush(m_renderer.get());
        layer.savedFrame = savedFrame(m_layers.size());
        if (layer.savedFrame) {
            std::memcpy(layer.savedFrame->pixels, m_frame->pixels, static_cast<std::size_t>(m_frame->pitch) * m_frame->h);
        }
    }
    return layer;
}

void OffscreenRenderer::beginStencilContent() {
    if (m_renderer) {
        m_layers.push_back(openLayer());
    }
}

void OffscreenRenderer::beginStencilMask() {
    if (!m_renderer || m_layers.empty()) {
        ENGINE_ASSERT(!m_layers.empty(), "beginStencilMask follows beginStencilContent");
        return;
    }
    SDL_Texture* mask = maskLayer(m_layers.size() - 1);
    if (!mask) {
        return;
    }
    SDL_SetRenderTarget(m_renderer.get(), mask);
    clearTarget();
    applyScissor();
}

void OffscreenRenderer::endStencil(float alphaThreshold, bool inverted) {
    if (!m_renderer || m_layers.empty()) {
        ENGINE_ASSERT(!m_layers.empty(), "endStencil follows beginStencilContent");
        return;
    }
    const Layer layer = m_layers.back();
    m_layers.pop_back();
    SDL_Texture* mask = SDL_GetRenderTarget(m_renderer.get());
    if (!m_maskPixels) {
        m_maskPixels = createSurface(width(), height());
    }
    const bool readable = mask && mask != layer.outerTarget && m_maskPixels &&
                          SDL_RenderReadPixels(m_renderer.get(), nullptr, kSurfaceFormat, m_maskPixels->pixels, m_maskPixels->pitch) == 0;
    selectTarget(layer.outerTarget);
    if (!readable || !layer.savedFrame) {
        return;
    }
    SDL_RenderFlush(m_renderer.get());
    // Without an alpha test every covered pixel of the stencil counts.
    const Uint32 threshold = alphaThreshold >= 1.0f ? 0u : static_cast<Uint32>(std::max(alphaThreshold, 0.0f) * 255.0f);
    SDL_Surface& frame = *m_frame;
    for (int y = 0; y < frame.h; ++y) {
        const auto rowOffset = static_cast<ptrdiff_t>(y);
        auto* drawn = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(frame.pixels) + rowOffset * frame.pitch);
        const auto* saved = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(layer.savedFrame->pixels) +
                                                           rowOffset * layer.savedFrame->pitch);
        const auto* stencil = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(m_maskPixels->pixels) +
                                                             rowOffset * m_maskPixels->pitch);
        for (int x = 0; x < frame.w; ++x) {
            const bool inStencil = (stencil[x] >> 24) > threshold;
            if (inStencil == inverted) {
                drawn[x] = saved[x];
            }
        }
    }
}

void OffscreenRenderer::beginGroup() {
    if (m_renderer) {
        m_layers.push_back(openLayer());
    }
}

void OffscreenRenderer::endGroup(uint8_t opacity) {
    if (!m_renderer || m_layers.empty()) {
        ENGINE_ASSERT(!m_layers.empty(), "endGroup follows beginGroup");
        return;
    }
    const Layer layer = m_layers.back();
    m_layers.pop_back();
    if (!layer.savedFrame || opacity == 255) {
        return;
    }
    SDL_RenderFlush(m_renderer.get());
    const uint32_t keep = 255u - opacity;
    SDL_Surface& frame = *m_frame;
    for (int y = 0; y < frame.h; ++y) {
        const auto rowOffset = static_cast<ptrdiff_t>(y);
        auto* drawn = static_cast<uint8_t*>(frame.pixels) + rowOffset * frame.pitch;
        const auto* saved = static_cast<const uint8_t*>(layer.savedFrame->pixels) + rowOffset * layer.savedFrame->pitch;
        for (int i = 0; i < frame.w * 4; ++i) {
            drawn[i] = static_cast<uint8_t>((saved[i] * keep + drawn[i] * opacity + 127u) / 255u);
        }
    }
}

Color4B OffscreenRenderer::pixelAt(int x, int y) const {
    if (!m_frame) {
        return {0, 0, 0, 0};
    }
    return readPixel(*m_frame, x, m_frame->h - 1 - y);
}

bool OffscreenRenderer::savePng(const std::string& path) const {
    if (!m_frame || IMG_SavePNG(m_frame.get(), path.c_str()) != 0) {
        log("OffscreenRenderer: cannot write screenshot \"%s\": %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
