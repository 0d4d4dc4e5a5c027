#include "engine/render/WindowRenderer.h"

#include <SDL.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Surface.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// The shared page: 16 MB, room for the smaller sheets and a few hundred labels.
constexpr int kPageSide = 2048;

// A mask's alpha doubled this often is 1 wherever it was above 0 (8-bit channels).
constexpr int kMaskDoublings = 8;

// Colour and alpha get the same factors and operation, which premultiplied colour needs: its alpha
// has to change in step with its colour.
SDL_BlendMode composed(SDL_BlendFactor source, SDL_BlendFactor destination, SDL_BlendOperation operation = SDL_BLENDOPERATION_ADD) {
    return SDL_ComposeCustomBlendMode(source, destination, operation, source, destination, operation);
}

// Render targets hold premultiplied colour: drawing with SDL's blending onto a transparent
// target leaves exactly that, so laying it over is "one plus one minus source alpha".
const SDL_BlendMode kPremultipliedOver = composed(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
// Adds the four channels unscaled. SDL_BLENDMODE_ADD would not do for doubling a mask, as it
// leaves the target's alpha as it was.
const SDL_BlendMode kAddEverything = composed(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE);
// Source minus target, stopping at 0: the mask is drawn over a fill that holds the threshold.
const SDL_BlendMode kSubtractBelow = composed(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_SUBTRACT);
// The source adds no colour of its own; its alpha scales what the target holds, so 1 keeps a pixel
// and 0 wipes it. The next mode does the reverse.
const SDL_BlendMode kKeepInsideMask = composed(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA);
const SDL_BlendMode kKeepOutsideMask = composed(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);

int sdlBlendMode(BlendMode blend) { return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

// What covers its pixels whole is copied, not blended: the GPU reads nothing back (the same
// pixels, less fill work).
int quadBlendMode(BlendMode blend, bool opaque, uint8_t alpha) {
    return blend == BlendMode::Normal && opaque && alpha == 255 ? SDL_BLENDMODE_NONE : sdlBlendMode(blend);
}

SDL_Rect sdlRect(const quad::PixelBox& box) { return {box.x, box.y, box.w, box.h}; }

// The smallest box around both: {10, 10, 20, 20} and {25, 5, 10, 10} give {10, 5, 25, 25}. An
// empty box is skipped, since its position would otherwise stretch the result.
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

// The base class takes the renderer with a size of 0 by 0, because the real size can only be asked
// for once it owns it. With a null renderer the size stays 0.
WindowRenderer::WindowRenderer(SdlRendererPtr renderer) : SdlRenderer(std::move(renderer), 0, 0) {
    int width = 0, height = 0;
    if (sdl()) {
        SDL_GetRendererOutputSize(sdl(), &width, &height);
    }
    setFrameSize(width, height);
    sharePages(kPageSide);
}

// The targets belong to the SDL renderer, which destroys its textures when it goes. They are
// released before it, or their handles would be left pointing at freed textures.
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
    // Nothing may follow the last quad that would end its batch, so it is sent here, before spare
    // textures are dropped.
    flushDraws();
    releaseSpareCopies();
}

void WindowRenderer::handOver(const Batch& batch) {
    const std::size_t quads = batch.vertices.size() / 4;
    for (std::size_t quad = m_indices.size() / 6; quad < quads; ++quad) {
        const int first = static_cast<int>(quad * 4);
        m_indices.insert(m_indices.end(), {first, first + 1, first + 2, first + 2, first + 1, first + 3});
    }
    const auto blend = static_cast<SDL_BlendMode>(batch.blendMode);
    if (batch.texture) {
        SDL_SetTextureBlendMode(batch.texture, blend);
    } else {
        SDL_SetRenderDrawBlendMode(sdl(), blend);
    }
    if (!batch.clip.isEmpty()) {
        const SDL_Rect clip = sdlRect(batch.clip);
        SDL_RenderSetClipRect(sdl(), &clip);
    }
    noteHandedOver(batch.texture);
    constexpr int kStride = sizeof(Vertex);
    const Vertex& first = batch.vertices.front();
    SDL_RenderGeometryRaw(sdl(), batch.texture, &first.x, kStride, reinterpret_cast<const SDL_Color*>(&first.color), kStride,
                          &first.u, kStride, static_cast<int>(batch.vertices.size()), m_indices.data(), static_cast<int>(quads * 6),
                          sizeof(int));
    if (!batch.clip.isEmpty()) {
        SDL_RenderSetClipRect(sdl(), nullptr);
    }
    ++m_batchCount;
    if (batch.texture && std::find(m_batchTextures.begin(), m_batchTextures.end(), batch.texture) == m_batchTextures.end()) {
        m_batchTextures.push_back(batch.texture);
    }
}

void WindowRenderer::flushDraws() {
    for (std::size_t i = 0; i < m_pendingBatches; ++i) {
        handOver(m_batches[i]);
    }
    m_pendingBatches = 0;
}

namespace {

bool overlap(const quad::PixelBox& a, const quad::PixelBox& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// An opaque quad copied instead of blended looks the same blended: the two share a batch.
bool blendsTogether(int a, int b) {
    const auto plain = [](int mode) { return mode == SDL_BLENDMODE_NONE || mode == SDL_BLENDMODE_BLEND; };
    return a == b || (plain(a) && plain(b));
}

bool sameBox(const quad::PixelBox& a, const quad::PixelBox& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

template <class Corner>
quad::PixelBox boxAround(const Corner (&corners)[4]) {
    float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const auto& corner : corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    return {static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
            static_cast<int>(std::ceil(right) - std::floor(left)), static_cast<int>(std::ceil(bottom) - std::floor(top))};
}

}  // namespace

WindowRenderer::Batch* WindowRenderer::batchToJoin(SDL_Texture* texture, int blendMode, const quad::PixelBox& clip,
                                                   const quad::PixelBox& box) {
    for (std::size_t i = m_pendingBatches; i-- > 0;) {
        Batch& batch = m_batches[i];
        if (batch.texture == texture && blendsTogether(batch.blendMode, blendMode) && sameBox(batch.clip, clip)) {
            return &batch;
        }
        // Drawn after the batch it would join, the quad must not cover anything in between.
        if (overlap(batch.bounds, box) &&
            std::any_of(batch.boxes.begin(), batch.boxes.end(), [&box](const quad::PixelBox& drawn) { return overlap(drawn, box); })) {
            return nullptr;
        }
    }
    return nullptr;
}

void WindowRenderer::addQuad(SDL_Texture* texture, int blendMode, const Vertex (&corners)[4], const quad::PixelBox& clip) {
    const quad::PixelBox box = boxAround(corners);
    Batch* batch = batchToJoin(texture, blendMode, clip, box);
    if (!batch) {
        if (m_pendingBatches == m_batches.size()) {
            m_batches.emplace_back();
        }
        batch = &m_batches[m_pendingBatches++];
        batch->texture = texture;
        batch->blendMode = blendMode;
        batch->clip = clip;
        batch->vertices.clear();
        batch->boxes.clear();
        batch->bounds = {};
    } else if (batch->blendMode != blendMode) {
        batch->blendMode = SDL_BLENDMODE_BLEND;
    }
    batch->vertices.insert(batch->vertices.end(), std::begin(corners), std::end(corners));
    batch->boxes.push_back(box);
    batch->bounds = unite(batch->bounds, box);
    noteDrawn(box);
}

bool WindowRenderer::clipToScissor(Vertex (&corners)[4]) const {
    if (!hasScissor()) {
        return true;
    }
    // Corners 0 and 3 are the bottom-left and top-right ones of an upright quad.
    const quad::PixelBox& clip = scissor();
    const float left = corners[0].x, right = corners[3].x, top = corners[3].y, bottom = corners[0].y;
    const float clipLeft = std::max(left, static_cast<float>(clip.x));
    const float clipRight = std::min(right, static_cast<float>(clip.x + clip.w));
    const float clipTop = std::max(top, static_cast<float>(clip.y));
    const float clipBottom = std::min(bottom, static_cast<float>(clip.y + clip.h));
    if (clipLeft >= clipRight || clipTop >= clipBottom) {
        return false;
    }
    const float u0 = corners[0].u, u1 = corners[3].u, v0 = corners[3].v, v1 = corners[0].v;
    const auto u = [&](float x) { return u0 + (u1 - u0) * (x - left) / (right - left); };
    const auto v = [&](float y) { return v0 + (v1 - v0) * (y - top) / (bottom - top); };
    const Color4B color = corners[0].color;
    corners[0] = {clipLeft, clipBottom, color, u(clipLeft), v(clipBottom)};
    corners[1] = {clipRight, clipBottom, color, u(clipRight), v(clipBottom)};
    corners[2] = {clipLeft, clipTop, color, u(clipLeft), v(clipTop)};
    corners[3] = {clipRight, clipTop, color, u(clipRight), v(clipTop)};
    return true;
}

void WindowRenderer::noteDrawn(const quad::PixelBox& box) {
    // Whatever is drawn inside a layer ends up in it, however deep: in its mask while that is
    // open, else in its content.
    for (Layer& layer : m_layers) {
        quad::PixelBox& bounds = layer.mask ? layer.maskBounds : layer.drawn;
        bounds = unite(bounds, box);
    }
}

// Cuts a box to the frame: in a frame 100 wide, x -20 with width 50 becomes x 0 with width 30.
// When nothing is left it returns false and does not touch the result.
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
    if (!sdl() || !quad.texture || quad.color.a == 0 || scissoredAway() || !quad::isDrawable(quad.destination, quad.transform)) {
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
        Vertex corners[4] = {{left, bottom, quad.color, u0, v1},
                             {right, bottom, quad.color, u1, v1},
                             {left, top, quad.color, u0, v0},
                             {right, top, quad.color, u1, v0}};
        if (clipToScissor(corners)) {
            addQuad(placement.sheet, quadBlendMode(quad.blend, quad.texture->isOpaque(), quad.color.a), corners, {});
        }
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
    addQuad(placement.sheet, sdlBlendMode(quad.blend), corners, turnedQuadClip());
}

void WindowRenderer::drawSolidQuad(const Rect& rect, const AffineTransform& transform, Color4B color, BlendMode blend) {
    ++m_drawCount;
    if (!sdl() || color.a == 0 || scissoredAway() || !quad::isDrawable(rect, transform)) {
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
        Vertex corners[4] = {{left, bottom, color, 0, 0}, {right, bottom, color, 0, 0}, {left, top, color, 0, 0}, {right, top, color, 0, 0}};
        if (clipToScissor(corners)) {
            addQuad(nullptr, quadBlendMode(blend, true, color.a), corners, {});
        }
        return;
    }
    const auto corner = [&](Vec2 point) {
        const Vec2 p = transform.apply(point);
        return Vertex{p.x, frameHeight - p.y, color, 0, 0};
    };
    const Vertex corners[4] = {corner(rect.origin), corner({rect.maxX(), rect.minY()}), corner({rect.minX(), rect.maxY()}),
                               corner({rect.maxX(), rect.maxY()})};
    addQuad(nullptr, sdlBlendMode(blend), corners, turnedQuadClip());
}

// Gives the target at this index, creating those up to it on first use. Targets are reused from
// layer to layer and frame to frame, so they hold old pixels that the caller must clear or
// overwrite. On failure the result is null; the log line comes once, but creation is tried again
// on the next call.
SDL_Texture* WindowRenderer::pooledTarget(std::vector<SdlTexturePtr>& pool, std::size_t index) {
    while (pool.size() <= index) {
        // SDL refuses a texture without width or height, hence at least 1 by 1 while the frame is
        // empty.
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
    // Four bytes a pixel: one target for a frame of 1920 by 1080 takes 8,294,400 bytes.
    return targets * static_cast<std::size_t>(width()) * static_cast<std::size_t>(height()) * 4u;
}

void WindowRenderer::clearToTransparent() {
    SDL_SetRenderDrawBlendMode(sdl(), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl(), 0, 0, 0, 0);
    // SDL clears the whole target whatever the clip rectangle, so nothing of the target's last use
    // is left outside the scissor.
    SDL_RenderClear(sdl());
}

WindowRenderer::Layer WindowRenderer::openLayer() {
    // The queued quads belong to the target outside, so they go out before it is switched.
    flushDraws();
    Layer layer;
    layer.outer = SDL_GetRenderTarget(sdl());
    // The layer is not on the stack yet, so the stack's size is its depth: the outermost gets
    // target 0. Without a target the content stays null and draws go on into the outer target.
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
    // Premultiplied colour must fade together with its alpha: at modulation 128, colour 200 with
    // alpha 255 becomes 100 with alpha 128. Scaling the alpha alone would leave the colour too
    // bright.
    SDL_SetTextureColorMod(from, modulation, modulation, modulation);
    SDL_SetTextureAlphaMod(from, modulation);
    if (!box) {
        SDL_RenderCopy(sdl(), from, nullptr, nullptr);
        return;
    }
    const SDL_Rect part = sdlRect(*box);
    // The same rectangle serves as source and target, because both textures are as large as the
    // frame.
    SDL_RenderCopy(sdl(), from, &part, &part);
}

bool WindowRenderer::flushIntoInnermostLayer(const char* misuse) {
    if (!sdl() || m_layers.empty()) {
        ENGINE_ASSERT(!m_layers.empty(), misuse);
        return false;
    }
    // These quads were meant for the target now selected, so they are sent before the caller
    // selects another.
    flushDraws();
    return true;
}

void WindowRenderer::beginGroup() {
    if (sdl()) {
        // A layer goes on the stack even when it got no target, so that endGroup() takes off its
        // own layer and not one further out.
        m_layers.push_back(openLayer());
    }
}

void WindowRenderer::endGroup(uint8_t opacity) {
    if (!flushIntoInnermostLayer("endGroup follows beginGroup")) {
        return;
    }
    const Layer layer = m_layers.back();
    // The next layer at this depth may reuse and clear this target. That does no harm to the copy
    // below, since SDL carries out its commands in the order they were given.
    m_layers.pop_back();
    // Without a target the group was drawn straight to the outside, so there is nothing to lay
    // over and the opacity has no effect.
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

void WindowRenderer::prepareGroup() {
    if (!sdl() || !m_layers.empty() || !m_contentTargets.empty()) {
        return;
    }
    SDL_Texture* outer = SDL_GetRenderTarget(sdl());
    SDL_Texture* content = pooledTarget(m_contentTargets, 0);
    SdlTexturePtr pixel(SDL_CreateTexture(sdl(), kSurfaceFormat, SDL_TEXTUREACCESS_STATIC, 1, 1));
    const uint32_t white = 0xffffffff;
    if (!content || !pixel || SDL_UpdateTexture(pixel.get(), nullptr, &white, 4) != 0) {
        return;
    }
    // Every kind of quad a scene draws (textured or plain; copied, blended or added) goes into
    // its corner once, and that is laid over the frame's, which the next frame clears: the
    // driver readies each way of drawing now.
    selectTarget(content);
    clearToTransparent();
    const Color4B tint{255, 255, 255, 1};
    const Vertex corners[4] = {{0, 2, tint, 0, 1}, {2, 2, tint, 1, 1}, {0, 0, tint, 0, 0}, {2, 0, tint, 1, 0}};
    for (SDL_Texture* texture : {pixel.get(), static_cast<SDL_Texture*>(nullptr)}) {
        for (const BlendMode blend : {BlendMode::Normal, BlendMode::Additive}) {
            for (const bool opaque : {true, false}) {
                Batch batch;
                batch.texture = texture;
                batch.blendMode = quadBlendMode(blend, opaque, 255);
                batch.vertices.assign(std::begin(corners), std::end(corners));
                handOver(batch);
            }
        }
    }
    selectTarget(outer);
    const quad::PixelBox corner{0, 0, 2, 2};
    copyLayer(content, &corner, kPremultipliedOver, 1);
    SDL_RenderFlush(sdl());
    m_batchCount = 0;
    m_batchTextures.clear();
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
    // The layer is already on the stack, so its own depth is one less than the size: the same
    // index as its content. Once the mask is set, noteDrawn() counts draws towards the mask's
    // bounds.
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

// Turns the mask's alpha into 0 or 255 inside the box and returns the texture that holds the
// result; pixels outside the box are left over from earlier use. A texture cannot be read while it
// is drawn to, so the steps alternate between two scratch targets. If those are missing, the mask
// comes back as it is, with its soft edges. The caller must select its own target and clip
// afterwards.
SDL_Texture* WindowRenderer::binaryMask(SDL_Texture* mask, const quad::PixelBox& box, float alphaThreshold) {
    SDL_Texture* scratch[2] = {pooledTarget(m_scratchTargets, 0), pooledTarget(m_scratchTargets, 1)};
    if (!scratch[0] || !scratch[1]) {
        return mask;
    }
    const SDL_Rect part = sdlRect(box);
    SDL_Texture* source = mask;
    const auto nextTarget = [&] {
        // The first step reads the mask and writes scratch 0; after that the two swap roles.
        SDL_Texture* target = source == scratch[0] ? scratch[1] : scratch[0];
        SDL_SetRenderTarget(sdl(), target);
        // A clip left on would keep old pixels of the scratch target inside the box.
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
        // If the mode is refused, the source stays the mask, and the first doubling overwrites the
        // filled target.
        if (SDL_SetTextureBlendMode(source, kSubtractBelow) != 0) {
            log("WindowRenderer: no subtractive blending, the stencil threshold is ignored: %s", SDL_GetError());
        } else {
            SDL_RenderCopy(sdl(), source, &part, &part);
            source = target;
        }
    }
    // Alpha 1 reaches 128 after seven rounds and stops at 255 in the eighth; 0 stays 0. Colour
    // doubles as well, but the mask modes read just the alpha.
    for (int round = 0; round < kMaskDoublings; ++round) {
        SDL_Texture* target = nextTarget();
        SDL_SetTextureAlphaMod(source, 255);
        SDL_SetTextureColorMod(source, 255, 255, 255);
        // The first copy replaces the old pixels and the second adds the same values on top, which
        // makes the double.
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(sdl(), source, &part, &part);
        SDL_SetTextureBlendMode(source, kAddEverything);
        SDL_RenderCopy(sdl(), source, &part, &part);
        source = target;
    }
    return source;
}

// Cuts the content by the mask inside its own target, then lays the result over the target
// outside. Doing it in the layer keeps what was already drawn beneath the stencil out of the cut.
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
    // False when no mask was begun, when it got no target of its own, or when nothing was drawn
    // into it within the frame.
    const bool anyMask = layer.mask && layer.mask != layer.content && insideFrame(layer.maskBounds, box);
    if (anyMask) {
        SDL_Texture* binary = binaryMask(layer.mask, box, alphaThreshold);
        SDL_SetRenderTarget(sdl(), layer.content);
        // The scissor must not limit the cut, or content outside it would stay unmasked.
        SDL_RenderSetClipRect(sdl(), nullptr);
        copyLayer(binary, &box, inverted ? kKeepOutsideMask : kKeepInsideMask, 255);
    }
    selectTarget(layer.outer);
    quad::PixelBox content;
    if (!insideFrame(layer.drawn, content)) {
        return;
    }
    // The cut touched just the mask's box. With content from x 0 to 100 and a mask from 40 to 60,
    // the inverted stencil lays over the full 0 to 100, now with a hole; the normal one lays over
    // 40 to 60, as the content beyond was never wiped. With no mask, the inverted one shows its
    // content whole and the normal one shows nothing.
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

// Reads the render target selected now. Quads still waiting in the batch are not in it, so
// endFrame() has to come first. SDL must wait for the GPU here, which makes this slow.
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
        // Red is taken from bits 16 to 23, green from 8 to 15 and blue from the lowest: 0x204060
        // gives 32, 64, 96. The alpha read is ignored and set to 255.
        pixels.push_back({static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8), static_cast<uint8_t>(pixel), 255});
    }
    return pixels;
}

}  // namespace engine
