#include "engine/render/WindowRenderer.h"

#include <SDL.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/graphics/Surface.h"
#include "engine/graphics/Texture.h"

namespace engine {
namespace {

// The shared page of small pictures: 4 MB, room for a few hundred labels.
constexpr int kPageSide = 1024;

// A mask's alpha doubled this often is 1 wherever it was above 0 (8-bit channels).
constexpr int kMaskDoublings = 8;

SDL_BlendMode composed(SDL_BlendFactor source, SDL_BlendFactor destination, SDL_BlendOperation operation = SDL_BLENDOPERATION_ADD) {
    return SDL_ComposeCustomBlendMode(source, destination, operation, source, destination, operation);
}

// Render targets hold premultiplied colour: drawing with SDL's blending onto a transparent
// target leaves exactly that, so laying it over is "one plus one minus source alpha".
const SDL_BlendMode kPremultipliedOver = composed(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
const SDL_BlendMode kAddEverything = composed(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE);
const SDL_BlendMode kSubtractBelow = composed(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_SUBTRACT);
const SDL_BlendMode kKeepInsideMask = composed(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA);
const SDL_BlendMode kKeepOutsideMask = composed(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);

int sdlBlendMode(BlendMode blend) { return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

// What covers its pixels whole is copied, not blended: the GPU reads nothing back (the same
// pixels, less fill work).
int quadBlendMode(BlendMode blend, bool opaque, uint8_t alpha) {
    return blend == BlendMode::Normal && opaque && alpha == 255 ? SDL_BLENDMODE_NONE : sdlBlendMode(blend);
}

SDL_Rect sdlRect(const quad::PixelBox& box) { return {box.x, box.y, box.w, box.h}; }

quad::PixelBox unite(const quad::PixelBox& a, const quad::PixelBox& b) {
    if (a.isEmpty()) {
        return b;
    }
    if (b.isEmpty()) {
        return a;
    }
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.w, b.x + b.w), bottom = std::max(a.y + a.h, b.y + b.h);
    return {left, top, right - left, bottom - top};
}

}  // namespace

WindowRenderer::WindowRenderer(SdlRendererPtr renderer) : SdlRenderer(std::move(renderer), 0, 0) {
    int width = 0, height = 0;
    if (sdl()) {
        SDL_GetRendererOutputSize(sdl(), &width, &height);
    }
    setFrameSize(width, height);
    sharePages(kPageSide);
}

WindowRenderer::~WindowRenderer() {
    m_contentTargets.clear();
    m_maskTargets.clear();
    m_scratchTargets.clear();
    destroyRenderer();
}

void WindowRenderer::beginFrame() {
    ENGINE_ASSERT(m_layers.empty(), "stencil and group calls balanced in the last frame");
    m_layers.clear();
    m_batchCount = 0;
    m_batchTextures.clear();
    if (sdl()) {
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(sdl(), &width, &height);
        if (width != this->width() || height != this->height()) {
            // Frame-sized targets of the old size are of no use any more.
            m_contentTargets.clear();
            m_maskTargets.clear();
            m_scratchTargets.clear();
            setFrameSize(width, height);
        }
        // Before the first draw: the page is not in use yet, so filling it costs no wait.
        fillPage();
    }
    SdlRenderer::beginFrame();
}

void WindowRenderer::endFrame() {
    flushDraws();
    releaseSpareCopies();
}

void WindowRenderer::flushDraws() {
    if (m_vertices.empty()) {
        return;
    }
    const std::size_t quads = m_vertices.size() / 4;
    for (std::size_t quad = m_indices.size() / 6; quad < quads; ++quad) {
        const int first = static_cast<int>(quad * 4);
        m_indices.insert(m_indices.end(), {first, first + 1, first + 2, first + 2, first + 1, first + 3});
    }
    const auto blend = static_cast<SDL_BlendMode>(m_batchBlend);
    if (m_batchTexture) {
        SDL_SetTextureBlendMode(m_batchTexture, blend);
    } else {
        SDL_SetRenderDrawBlendMode(sdl(), blend);
    }
    noteHandedOver(m_batchTexture);
    constexpr int kStride = sizeof(Vertex);
    const Vertex& first = m_vertices.front();
    SDL_RenderGeometryRaw(sdl(), m_batchTexture, &first.x, kStride, reinterpret_cast<const SDL_Color*>(&first.color), kStride,
                          &first.u, kStride, static_cast<int>(m_vertices.size()), m_indices.data(), static_cast<int>(quads * 6),
                          sizeof(int));
    m_vertices.clear();
    ++m_batchCount;
    if (m_batchTexture && std::find(m_batchTextures.begin(), m_batchTextures.end(), m_batchTexture) == m_batchTextures.end()) {
        m_batchTextures.push_back(m_batchTexture);
    }
}

void WindowRenderer::addQuad(SDL_Texture* texture, int blendMode, const Vertex (&corners)[4]) {
    if (!m_vertices.empty() && (texture != m_batchTexture || blendMode != m_batchBlend)) {
        flushDraws();
    }
    m_batchTexture = texture;
    m_batchBlend = blendMode;
    m_vertices.insert(m_vertices.end(), std::begin(corners), std::end(corners));
    noteDrawn(corners);
}

void WindowRenderer::noteDrawn(const Vertex (&corners)[4]) {
    if (m_layers.empty()) {
        return;
    }
    float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const Vertex& corner : corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    noteDrawn(quad::PixelBox{static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                             static_cast<int>(std::ceil(right) - std::floor(left)), static_cast<int>(std::ceil(bottom) - std::floor(top))});
}

void WindowRenderer::noteDrawn(const quad::PixelBox& box) {
    // Whatever is drawn inside a layer ends up in it, however deep: in its mask while that is
    // open, else in its content.
    for (Layer& layer : m_layers) {
        quad::PixelBox& bounds = layer.mask ? layer.maskBounds : layer.drawn;
        bounds = unite(bounds, box);
    }
}

bool WindowRenderer::insideFrame(const quad::PixelBox& box, quad::PixelBox& inside) const {
    const SDL_Rect frame{0, 0, width(), height()};
    const SDL_Rect wanted = sdlRect(box);
    SDL_Rect overlap{};
    if (box.isEmpty() || !SDL_IntersectRect(&wanted, &frame, &overlap)) {
        return false;
    }
    inside = {overlap.x, overlap.y, overlap.w, overlap.h};
    return true;
}

void WindowRenderer::drawTexturedQuad(const TexturedQuad& quad) {
    ++m_drawCount;
    if (!sdl() || !quad.texture || quad.color.a == 0 || !quad::isDrawable(quad.destination, quad.transform)) {
        return;
    }
    const Placement& placement = place(*quad.texture);
    if (!placement.sheet) {
        return;
    }
    const float sheetWidth = placement.sheetWidth, sheetHeight = placement.sheetHeight;
    const float sheetX = static_cast<float>(placement.x), sheetY = static_cast<float>(placement.y);
    const Rect& d = quad.destination;
    if (quad::isUprightScaling(quad.transform)) {
        // Snapped to whole pixels like the offscreen renderer, so unscaled pictures stay sharp.
        const quad::PixelBox target = quad::uprightBox(d, quad.transform, height());
        const quad::PixelBox source = quad::sourceBox(quad.source);
        if (target.isEmpty() || source.isEmpty()) {
            return;
        }
        const float left = static_cast<float>(target.x), right = static_cast<float>(target.x + target.w);
        const float top = static_cast<float>(target.y), bottom = static_cast<float>(target.y + target.h);
        const float u0 = (sheetX + static_cast<float>(source.x)) / sheetWidth;
        const float u1 = (sheetX + static_cast<float>(source.x + source.w)) / sheetWidth;
        const float v0 = (sheetY + static_cast<float>(source.y)) / sheetHeight;
        const float v1 = (sheetY + static_cast<float>(source.y + source.h)) / sheetHeight;
        const Vertex corners[4] = {{left, bottom, quad.color, u0, v1},
                                   {right, bottom, quad.color, u1, v1},
                                   {left, top, quad.color, u0, v0},
                                   {right, top, quad.color, u1, v0}};
        addQuad(placement.sheet, quadBlendMode(quad.blend, quad.texture->isOpaque(), quad.color.a), corners);
        return;
    }
    const float u0 = (sheetX + quad.source.minX()) / sheetWidth, u1 = (sheetX + quad.source.maxX()) / sheetWidth;
    const float v0 = (sheetY + quad.source.minY()) / sheetHeight, v1 = (sheetY + quad.source.maxY()) / sheetHeight;
    const float frameHeight = static_cast<float>(height());
    const auto corner = [&](Vec2 point, float u, float v) {
        const Vec2 p = quad.transform.apply(point);
        return Vertex{p.x, frameHeight - p.y, quad.color, u, v};
    };
    const Vertex corners[4] = {corner(d.origin, u0, v1), corner({d.maxX(), d.minY()}, u1, v1), corner({d.minX(), d.maxY()}, u0, v0),
                               corner({d.maxX(), d.maxY()}, u1, v0)};
    addQuad(placement.sheet, sdlBlendMode(quad.blend), corners);
}

void WindowRenderer::drawSolidQuad(const Rect& rect, const AffineTransform& transform, Color4B color, BlendMode blend) {
    ++m_drawCount;
    if (!sdl() || color.a == 0 || !quad::isDrawable(rect, transform)) {
        return;
    }
    const float frameHeight = static_cast<float>(height());
    if (quad::isUprightScaling(transform)) {
        const quad::PixelBox target = quad::uprightBox(rect, transform, height());
        if (target.isEmpty()) {
            return;
        }
        const float left = static_cast<float>(target.x), right = static_cast<float>(target.x + target.w);
        const float top = static_cast<float>(target.y), bottom = static_cast<float>(target.y + target.h);
        const Vertex corners[4] = {{left, bottom, color, 0, 0}, {right, bottom, color, 0, 0}, {left, top, color, 0, 0}, {right, top, color, 0, 0}};
        addQuad(nullptr, quadBlendMode(blend, true, color.a), corners);
        return;
    }
    const auto corner = [&](Vec2 point) {
        const Vec2 p = transform.apply(point);
        return Vertex{p.x, frameHeight - p.y, color, 0, 0};
    };
    const Vertex corners[4] = {corner(rect.origin), corner({rect.maxX(), rect.minY()}), corner({rect.minX(), rect.maxY()}),
                               corner({rect.maxX(), rect.maxY()})};
    addQuad(nullptr, sdlBlendMode(blend), corners);
}

SDL_Texture* WindowRenderer::pooledTarget(std::vector<SdlTexturePtr>& pool, std::size_t index) {
    while (pool.size() <= index) {
        SdlTexturePtr target(SDL_CreateTexture(sdl(), kSurfaceFormat, SDL_TEXTUREACCESS_TARGET, std::max(width(), 1), std::max(height(), 1)));
        if (!target) {
            if (!m_warnedNoTargets) {
                log("WindowRenderer: no render target, groups and stencils draw plain: %s", SDL_GetError());
                m_warnedNoTargets = true;
            }
            return nullptr;
        }
        SDL_SetTextureScaleMode(target.get(), SDL_ScaleModeNearest);
        pool.push_back(std::move(target));
    }
    return pool[index].get();
}

std::size_t WindowRenderer::layerBytes() const {
    const std::size_t targets = m_contentTargets.size() + m_maskTargets.size() + m_scratchTargets.size();
    return targets * static_cast<std::size_t>(width()) * static_cast<std::size_t>(height()) * 4u;
}

void WindowRenderer::clearToTransparent() {
    SDL_SetRenderDrawBlendMode(sdl(), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl(), 0, 0, 0, 0);
    SDL_RenderClear(sdl());
}

WindowRenderer::Layer WindowRenderer::openLayer() {
    flushDraws();
    Layer layer;
    layer.outer = SDL_GetRenderTarget(sdl());
    layer.content = pooledTarget(m_contentTargets, m_layers.size());
    if (layer.content) {
        selectTarget(layer.content);
        clearToTransparent();
    }
    return layer;
}

void WindowRenderer::copyLayer(SDL_Texture* from, const quad::PixelBox* box, int blendMode, uint8_t modulation) {
    flushDraws();
    SDL_SetTextureBlendMode(from, static_cast<SDL_BlendMode>(blendMode));
    SDL_SetTextureColorMod(from, modulation, modulation, modulation);
    SDL_SetTextureAlphaMod(from, modulation);
    if (!box) {
        SDL_RenderCopy(sdl(), from, nullptr, nullptr);
        return;
    }
    const SDL_Rect part = sdlRect(*box);
    SDL_RenderCopy(sdl(), from, &part, &part);
}

bool WindowRenderer::flushIntoInnermostLayer(const char* misuse) {
    if (!sdl() || m_layers.empty()) {
        ENGINE_ASSERT(!m_layers.empty(), misuse);
        return false;
    }
    flushDraws();
    return true;
}

void WindowRenderer::beginGroup() {
    if (sdl()) {
        m_layers.push_back(openLayer());
    }
}

void WindowRenderer::endGroup(uint8_t opacity) {
    if (!flushIntoInnermostLayer("endGroup follows beginGroup")) {
        return;
    }
    const Layer layer = m_layers.back();
    m_layers.pop_back();
    if (!layer.content) {
        return;
    }
    selectTarget(layer.outer);
    // Only what the group drew is laid over: a dialog costs its own size, not the frame's.
    quad::PixelBox box;
    if (insideFrame(layer.drawn, box)) {
        copyLayer(layer.content, &box, kPremultipliedOver, opacity);
        noteDrawn(box);
    }
}

void WindowRenderer::beginStencilContent() {
    if (sdl()) {
        m_layers.push_back(openLayer());
    }
}

void WindowRenderer::beginStencilMask() {
    if (!flushIntoInnermostLayer("beginStencilMask follows beginStencilContent")) {
        return;
    }
    Layer& layer = m_layers.back();
    if (!layer.content) {
        return;
    }
    layer.mask = pooledTarget(m_maskTargets, m_layers.size() - 1);
    if (!layer.mask) {
        // Without a mask the stencil would draw over the content: it is drawn nowhere.
        layer.mask = layer.content;
        return;
    }
    selectTarget(layer.mask);
    clearToTransparent();
    layer.maskBounds = {};
}

SDL_Texture* WindowRenderer::binaryMask(SDL_Texture* mask, const quad::PixelBox& box, float alphaThreshold) {
    SDL_Texture* scratch[2] = {pooledTarget(m_scratchTargets, 0), pooledTarget(m_scratchTargets, 1)};
    if (!scratch[0] || !scratch[1]) {
        return mask;
    }
    const SDL_Rect part = sdlRect(box);
    SDL_Texture* source = mask;
    const auto nextTarget = [&] {
        SDL_Texture* target = source == scratch[0] ? scratch[1] : scratch[0];
        SDL_SetRenderTarget(sdl(), target);
        SDL_RenderSetClipRect(sdl(), nullptr);
        return target;
    };
    // Without an alpha test every covered pixel of the stencil counts; with one, the same
    // whole-number threshold as the offscreen renderer's is taken off first.
    const int threshold = alphaThreshold >= 1.0f ? 0 : static_cast<int>(std::max(alphaThreshold, 0.0f) * 255.0f);
    if (threshold > 0) {
        SDL_Texture* target = nextTarget();
        SDL_SetRenderDrawBlendMode(sdl(), SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl(), 0, 0, 0, static_cast<Uint8>(threshold));
        SDL_RenderFillRect(sdl(), &part);
        SDL_SetTextureAlphaMod(source, 255);
        SDL_SetTextureColorMod(source, 255, 255, 255);
        if (SDL_SetTextureBlendMode(source, kSubtractBelow) != 0) {
            log("WindowRenderer: no subtractive blending, the stencil threshold is ignored: %s", SDL_GetError());
        } else {
            SDL_RenderCopy(sdl(), source, &part, &part);
            source = target;
        }
    }
    for (int round = 0; round < kMaskDoublings; ++round) {
        SDL_Texture* target = nextTarget();
        SDL_SetTextureAlphaMod(source, 255);
        SDL_SetTextureColorMod(source, 255, 255, 255);
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(sdl(), source, &part, &part);
        SDL_SetTextureBlendMode(source, kAddEverything);
        SDL_RenderCopy(sdl(), source, &part, &part);
        source = target;
    }
    return source;
}

void WindowRenderer::endStencil(float alphaThreshold, bool inverted) {
    if (!flushIntoInnermostLayer("endStencil follows beginStencilContent")) {
        return;
    }
    const Layer layer = m_layers.back();
    m_layers.pop_back();
    if (!layer.content) {
        return;
    }
    quad::PixelBox box;
    const bool anyMask = layer.mask && layer.mask != layer.content && insideFrame(layer.maskBounds, box);
    if (anyMask) {
        SDL_Texture* binary = binaryMask(layer.mask, box, alphaThreshold);
        SDL_SetRenderTarget(sdl(), layer.content);
        SDL_RenderSetClipRect(sdl(), nullptr);
        copyLayer(binary, &box, inverted ? kKeepOutsideMask : kKeepInsideMask, 255);
    }
    selectTarget(layer.outer);
    quad::PixelBox content;
    if (!insideFrame(layer.drawn, content)) {
        return;
    }
    if (inverted) {
        copyLayer(layer.content, &content, kPremultipliedOver, 255);
        noteDrawn(content);
        return;
    }
    quad::PixelBox kept;
    const SDL_Rect contentRect = sdlRect(content), maskRect = sdlRect(box);
    SDL_Rect overlap{};
    if (anyMask && SDL_IntersectRect(&contentRect, &maskRect, &overlap)) {
        kept = {overlap.x, overlap.y, overlap.w, overlap.h};
        copyLayer(layer.content, &kept, kPremultipliedOver, 255);
        noteDrawn(kept);
    }
}

std::vector<Color4B> WindowRenderer::readFrame() const {
    std::vector<Color4B> pixels;
    if (!sdl() || width() <= 0 || height() <= 0) {
        return pixels;
    }
    std::vector<Uint32> raw(static_cast<std::size_t>(width()) * height());
    if (SDL_RenderReadPixels(sdl(), nullptr, kSurfaceFormat, raw.data(), width() * 4) != 0) {
        log("WindowRenderer: cannot read the frame: %s", SDL_GetError());
        return pixels;
    }
    pixels.reserve(raw.size());
    for (const Uint32 pixel : raw) {
        pixels.push_back({static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8), static_cast<uint8_t>(pixel), 255});
    }
    return pixels;
}

}  // namespace engine
