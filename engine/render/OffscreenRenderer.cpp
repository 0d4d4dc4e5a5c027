#include "engine/render/OffscreenRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/Surface.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

SDL_BlendMode sdlBlendMode(BlendMode blend) { return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

SDL_Color sdlColor(Color4B color) { return {color.r, color.g, color.b, color.a}; }

SDL_Rect sdlRect(const quad::PixelBox& box) { return {box.x, box.y, box.w, box.h}; }

// A null frame gives a null renderer, which the drawing methods later take as their sign to return
// early.
SdlRendererPtr softwareRenderer(SDL_Surface* frame) {
    SdlRendererPtr renderer(frame ? SDL_CreateSoftwareRenderer(frame) : nullptr);
    if (!renderer) {
        log("OffscreenRenderer: cannot create a frame: %s", SDL_GetError());
    }
    return renderer;
}

// Corners come as bottom-left, bottom-right, top-left, top-right. The triangles 0-1-2 and 2-1-3
// share the diagonal from 1 to 2 and so fill the quad.
void drawGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex (&corners)[4]) {
    static constexpr int kIndices[6] = {0, 1, 2, 2, 1, 3};
    SDL_RenderGeometry(renderer, texture, corners, 4, kIndices, 6);
}

}  // namespace

// Sizes below 1 are raised to 1, so a request for 0 by 20 makes a frame of 1 by 20.
OffscreenRenderer::OffscreenRenderer(int width, int height) : OffscreenRenderer(createSurface(std::max(width, 1), std::max(height, 1))) {}

// The base is initialised before m_frame, so the surface is still in `frame` while the renderer is
// made from it and is moved away only afterwards.
OffscreenRenderer::OffscreenRenderer(SurfacePtr frame)
    : SdlRenderer(softwareRenderer(frame.get()), frame ? frame->w : 0, frame ? frame->h : 0), m_frame(std::move(frame)) {}

// The base destructor runs after m_frame is gone, so leaving the renderer to it would let the
// renderer outlive its surface. The textures go first because they belong to that renderer.
OffscreenRenderer::~OffscreenRenderer() {
    m_scaledCopies.clear();
    m_maskLayers.clear();
    destroyRenderer();
}

// A layer left open would shift the depth at which this frame's saved copies and masks are looked
// up, so the stack starts empty.
void OffscreenRenderer::beginFrame() {
    ENGINE_ASSERT(m_layers.empty(), "stencil and group calls balanced in the last frame");
    m_layers.clear();
    SdlRenderer::beginFrame();
}

// Drops stretched copies by age: at frame number 10, a copy last used in frame 8 goes (8 + 1 < 10)
// and one used in frame 9 stays.
void OffscreenRenderer::endFrame() {
    if (sdl()) {
        // pixelAt and frame() do not flush, so the finished pixels have to be in the surface from
        // here on.
        SDL_RenderFlush(sdl());
    }
    // Copies skipped for a whole frame go: what animates its scale makes a new one each frame.
    std::erase_if(m_scaledCopies, [this](const auto& entry) { return entry.second.lastUsedFrame + 1 < m_frameNumber; });
}

// Covers the same fields as ScaledKey's equality. The multiplication comes before the xor, so the
// order of the values matters and swapped sides do not simply cancel out.
std::size_t OffscreenRenderer::ScaledKeyHash::operator()(const ScaledKey& key) const {
    std::size_t hash = std::hash<uint64_t>()(key.textureId);
    for (const int value : {key.x, key.y, key.width, key.height, key.targetWidth, key.targetHeight, key.nearest ? 1 : 0}) {
        hash = hash * 1000003u ^ std::hash<int>()(value);
    }
    return hash;
}

// Returns a texture the cache owns, usable until endFrame or dropTexture removes it. Null means
// the size is over the limit or SDL failed; the caller then lets SDL stretch the original during
// the draw.
SDL_Texture* OffscreenRenderer::scaledCopy(const Texture& texture, const quad::PixelBox& source, int width, int height) {
    constexpr int kLargestCopy = 4096;
    if (width > kLargestCopy || height > kLargestCopy) {
        return nullptr;
    }
    // The filter is part of the key, so a texture whose filter changes gets a new copy instead of
    // one stretched the old way.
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
    SDL_Rect from = sdlRect(source);
    auto* pixels = const_cast<SDL_Surface*>(&texture.surface());  // only read
    // Without a target rectangle the stretch fills the whole new surface, so the copy holds the
    // source part and nothing around it.
    const int result = nearest ? SDL_SoftStretch(pixels, &from, stretched.get(), nullptr)
                               : SDL_SoftStretchLinear(pixels, &from, stretched.get(), nullptr);
    SdlTexturePtr copy(result == 0 ? SDL_CreateTextureFromSurface(sdl(), stretched.get()) : nullptr);
    if (!copy) {
        return nullptr;
    }
    // Stamped with the current frame, so that the clean-up in endFrame leaves it for the next one.
    return m_scaledCopies.emplace(key, ScaledCopy{std::move(copy), m_frameNumber}).first->second.texture.get();
}

// One texture can have several stretched copies, by part, size and filter. They all go before the
// base forgets its own upload.
void OffscreenRenderer::dropTexture(uint64_t textureId) {
    std::erase_if(m_scaledCopies, [textureId](const auto& entry) { return entry.first.textureId == textureId; });
    SdlRenderer::dropTexture(textureId);
}

// Counts the call even when nothing comes of it, then picks one of three ways by the transform:
// upright, turned, or free corners.
void OffscreenRenderer::drawTexturedQuad(const TexturedQuad& quad) {
    ++m_drawCount;
    if (!sdl() || !quad.texture || quad.color.a == 0 || !quad::isDrawable(quad.destination, quad.transform)) {
        return;
    }
    SDL_Texture* texture = upload(*quad.texture);
    if (!texture) {
        return;
    }
    // Overwriting equals blending only if every source pixel ends up fully opaque, so the texture,
    // the tint's alpha and the blend mode must all agree.
    const bool covers = quad.blend == BlendMode::Normal && quad.texture->isOpaque() && quad.color.a == 255;
    const SDL_BlendMode blendMode = covers ? SDL_BLENDMODE_NONE : sdlBlendMode(quad.blend);
    SDL_SetTextureBlendMode(texture, blendMode);
    const Rect& d = quad.destination;
    const int frameHeight = height();
    if (quad::isUprightScaling(quad.transform)) {
        const SDL_Rect target = sdlRect(quad::uprightBox(d, quad.transform, frameHeight));
        const quad::PixelBox sourceBox = quad::sourceBox(quad.source);
        const SDL_Rect source = sdlRect(sourceBox);
        // Snapping can leave nothing: edges at 10.1 and 10.4 both round to 10, which gives a width
        // of 0.
        if (target.w <= 0 || target.h <= 0 || source.w <= 0 || source.h <= 0) {
            return;
        }
        SDL_Texture* drawn = texture;
        const SDL_Rect* part = &source;
        // At equal sizes the texture is copied as it is. If no stretched copy can be had, `drawn`
        // and `part` keep their first values and SDL does the scaling.
        if (target.w != source.w || target.h != source.h) {
            if (SDL_Texture* stretched = scaledCopy(*quad.texture, sourceBox, target.w, target.h)) {
                drawn = stretched;
                // The copy holds just the source part, so all of it is drawn.
                part = nullptr;
                // Blend mode, tint and alpha are state of each SDL texture. The copy does not
                // share the original's, and values from an earlier draw would otherwise stay on.
                SDL_SetTextureBlendMode(drawn, blendMode);
            }
        }
        SDL_SetTextureColorMod(drawn, quad.color.r, quad.color.g, quad.color.b);
        SDL_SetTextureAlphaMod(drawn, quad.color.a);
        SDL_RenderCopy(sdl(), drawn, part, &target);
        return;
    }
    if (quad::isTurnedScaling(quad.transform)) {
        // SDL turns a picture smoothly (with linear filtering); its rotation is clockwise on a
        // y-down screen, which is clockwise for us too.
        const AffineTransform& t = quad.transform;
        const Vec2 centre = t.apply({d.minX() + d.size.width / 2, d.minY() + d.size.height / 2});
        // (a, b) and (c, d) are where the x and y axes land, so their lengths are the scales. With
        // a = 0 and b = 2, a quad 50 wide is drawn 100 wide.
        const float width = d.size.width * std::hypot(t.a, t.b);
        const float height = d.size.height * std::hypot(t.c, t.d);
        // The unrotated box around the centre, its top edge counted from the top of the frame:
        // height 600, centre at 200 and a box 100 high give 600 - 200 - 50 = 350. SDL then turns
        // it about its middle.
        const SDL_FRect target{centre.x - width / 2, static_cast<float>(frameHeight) - centre.y - height / 2, width, height};
        const SDL_Rect source = sdlRect(quad::sourceBox(quad.source));
        // SDL counts clockwise degrees. A quarter turn counter-clockwise has a = 0 and b = 1,
        // which gives -90.
        const double degrees = std::atan2(-t.b, t.a) * 180.0 / M_PI;
        SDL_SetTextureColorMod(texture, quad.color.r, quad.color.g, quad.color.b);
        SDL_SetTextureAlphaMod(texture, quad.color.a);
        SDL_RenderCopyExF(sdl(), texture, &source, &target, degrees, nullptr, SDL_FLIP_NONE);
        return;
    }
    // The tint and opacity travel in the corner colours here, so the texture's own modulation is
    // left neutral.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    const float textureWidth = static_cast<float>(quad.texture->pixelsWide());
    const float textureHeight = static_cast<float>(quad.texture->pixelsHigh());
    // Texture coordinates are fractions of the whole texture: pixels 64 to 128 of 256 become 0.25
    // to 0.5.
    const float u0 = quad.source.minX() / textureWidth, u1 = quad.source.maxX() / textureWidth;
    const float v0 = quad.source.minY() / textureHeight, v1 = quad.source.maxY() / textureHeight;
    const auto corner = [&](Vec2 point, float u, float v) {
        const Vec2 p = quad.transform.apply(point);
        return SDL_Vertex{{p.x, static_cast<float>(frameHeight) - p.y}, sdlColor(quad.color), {u, v}};
    };
    // Source rows count downwards and node coordinates upwards, so the bottom corners take v1 and
    // the top ones v0.
    const SDL_Vertex corners[4] = {corner(d.origin, u0, v1), corner({d.maxX(), d.minY()}, u1, v1),
                                   corner({d.minX(), d.maxY()}, u0, v0), corner({d.maxX(), d.maxY()}, u1, v0)};
    drawGeometry(sdl(), texture, corners);
}

// Follows drawTexturedQuad, but with no picture to sample a turned rectangle needs no way of its
// own and goes out as triangles, like a skewed or mirrored one.
void OffscreenRenderer::drawSolidQuad(const Rect& rect, const AffineTransform& transform, Color4B color, BlendMode blend) {
    ++m_drawCount;
    if (!sdl() || color.a == 0 || !quad::isDrawable(rect, transform)) {
        return;
    }
    const int frameHeight = height();
    if (quad::isUprightScaling(transform)) {
        const SDL_Rect target = sdlRect(quad::uprightBox(rect, transform, frameHeight));
        if (target.w <= 0 || target.h <= 0) {
            return;
        }
        // An opaque colour in normal mode hides what is below, so it can be written without
        // blending.
        SDL_SetRenderDrawBlendMode(sdl(), color.a == 255 && blend == BlendMode::Normal ? SDL_BLENDMODE_NONE : sdlBlendMode(blend));
        SDL_SetRenderDrawColor(sdl(), color.r, color.g, color.b, color.a);
        SDL_RenderFillRect(sdl(), &target);
        return;
    }
    SDL_SetRenderDrawBlendMode(sdl(), sdlBlendMode(blend));
    const auto corner = [&](Vec2 point) {
        const Vec2 p = transform.apply(point);
        return SDL_Vertex{{p.x, static_cast<float>(frameHeight) - p.y}, sdlColor(color), {0, 0}};
    };
    const SDL_Vertex corners[4] = {corner(rect.origin), corner({rect.maxX(), rect.minY()}), corner({rect.minX(), rect.maxY()}),
                                   corner({rect.maxX(), rect.maxY()})};
    drawGeometry(sdl(), nullptr, corners);
}

// Leaves alpha 0 everywhere, which endStencil reads as outside the stencil at any threshold.
void OffscreenRenderer::clearTarget() {
    SDL_SetRenderDrawBlendMode(sdl(), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl(), 0, 0, 0, 0);
    SDL_RenderClear(sdl());
}

// Makes the layers up to `depth` on first use. Each depth has its own, so a stencil nested in
// another cannot overwrite the outer mask. Null means SDL could not create one.
SDL_Texture* OffscreenRenderer::maskLayer(std::size_t depth) {
    while (m_maskLayers.size() <= depth) {
        SdlTexturePtr layer(SDL_CreateTexture(sdl(), kSurfaceFormat, SDL_TEXTUREACCESS_TARGET, width(), height()));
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
        // openLayer copies all rows as one block, which works only when both surfaces have the
        // same row length in bytes.
        if (!copy || copy->pitch != m_frame->pitch) {
            return nullptr;
        }
        m_savedFrames.push_back(std::move(copy));
    }
    return m_savedFrames[depth].get();
}

// Call it before pushing the layer: the current size of m_layers is the new layer's depth. A null
// outer target means that drawing goes to the frame itself.
OffscreenRenderer::Layer OffscreenRenderer::openLayer() {
    Layer layer;
    layer.outerTarget = SDL_GetRenderTarget(sdl());
    // Inside a stencil's mask the content cannot be cut or mixed; it draws whole there.
    if (!layer.outerTarget) {
        // Draws still waiting in SDL's queue belong below the new content, so they must be in the
        // pixels before these are copied.
        SDL_RenderFlush(sdl());
        layer.savedFrame = savedFrame(m_layers.size());
        if (layer.savedFrame) {
            std::memcpy(layer.savedFrame->pixels, m_frame->pixels, static_cast<std::size_t>(m_frame->pitch) * m_frame->h);
        }
    }
    return layer;
}

void OffscreenRenderer::beginStencilContent() {
    if (sdl()) {
        m_layers.push_back(openLayer());
    }
}

// Sends the following draws to the mask of the innermost open layer, which is why the depth is the
// stack size less one. The content drawn so far stays on the frame.
void OffscreenRenderer::beginStencilMask() {
    if (!sdl() || m_layers.empty()) {
        ENGINE_ASSERT(!m_layers.empty(), "beginStencilMask follows beginStencilContent");
        return;
    }
    SDL_Texture* mask = maskLayer(m_layers.size() - 1);
    if (!mask) {
        return;
    }
    selectTarget(mask);
    clearTarget();
}

// Pops the layer, reads the mask back, returns to the outer target and then puts saved pixels back
// wherever the content is to be hidden.
void OffscreenRenderer::endStencil(float alphaThreshold, bool inverted) {
    if (!sdl() || m_layers.empty()) {
        ENGINE_ASSERT(!m_layers.empty(), "endStencil follows beginStencilContent");
        return;
    }
    const Layer layer = m_layers.back();
    m_layers.pop_back();
    SDL_Texture* mask = SDL_GetRenderTarget(sdl());
    if (!m_maskPixels) {
        m_maskPixels = createSurface(width(), height());
    }
    // SDL reads from the current target, so this has to come before the switch back. A target
    // equal to the outer one means no mask was begun for this layer.
    const bool readable = mask && mask != layer.outerTarget && m_maskPixels &&
                          SDL_RenderReadPixels(sdl(), nullptr, kSurfaceFormat, m_maskPixels->pixels, m_maskPixels->pitch) == 0;
    // Done ahead of the early return, so that later draws go to the right target even when the
    // mask could not be read.
    selectTarget(layer.outerTarget);
    if (!readable || !layer.savedFrame) {
        return;
    }
    SDL_RenderFlush(sdl());
    // Without an alpha test every covered pixel of the stencil counts.
    const Uint32 threshold = alphaThreshold >= 1.0f ? 0u : static_cast<Uint32>(std::max(alphaThreshold, 0.0f) * 255.0f);
    SDL_Surface& frame = *m_frame;
    for (int y = 0; y < frame.h; ++y) {
        const auto rowOffset = static_cast<ptrdiff_t>(y);
        // Rows are found by pitch, since a row may be longer than its visible pixels.
        auto* drawn = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(frame.pixels) + rowOffset * frame.pitch);
        const auto* saved = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(layer.savedFrame->pixels) +
                                                           rowOffset * layer.savedFrame->pitch);
        const auto* stencil = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(m_maskPixels->pixels) +
                                                             rowOffset * m_maskPixels->pitch);
        for (int x = 0; x < frame.w; ++x) {
            // Alpha is the top byte. An alphaThreshold of 0.5 becomes 127, so alpha 128 is inside
            // and 127 is not; 1.0 becomes 0, so alpha 1 is already inside.
            const bool inStencil = (stencil[x] >> 24) > threshold;
            // Equal flags mean a hidden pixel: outside a normal stencil, or inside an inverted
            // one.
            if (inStencil == inverted) {
                drawn[x] = saved[x];
            }
        }
    }
}

void OffscreenRenderer::beginGroup() {
    if (sdl()) {
        m_layers.push_back(openLayer());
    }
}

// Mixes the frame as it was at beginGroup with what has been drawn since. At opacity 255 the drawn
// pixels already are the result.
void OffscreenRenderer::endGroup(uint8_t opacity) {
    if (!sdl() || m_layers.empty()) {
        ENGINE_ASSERT(!m_layers.empty(), "endGroup follows beginGroup");
        return;
    }
    const Layer layer = m_layers.back();
    m_layers.pop_back();
    if (!layer.savedFrame || opacity == 255) {
        return;
    }
    SDL_RenderFlush(sdl());
    const uint32_t keep = 255u - opacity;
    SDL_Surface& frame = *m_frame;
    for (int y = 0; y < frame.h; ++y) {
        const auto rowOffset = static_cast<ptrdiff_t>(y);
        auto* drawn = static_cast<uint8_t*>(frame.pixels) + rowOffset * frame.pitch;
        const auto* saved = static_cast<const uint8_t*>(layer.savedFrame->pixels) + rowOffset * layer.savedFrame->pitch;
        for (int i = 0; i < frame.w * 4; ++i) {
            // The weights add up to 255, so pixels the group did not touch keep their value, and
            // 127 rounds to nearest. Saved 100 and drawn 200 at opacity 128 give (12700 + 25600 +
            // 127) / 255 = 150.
            drawn[i] = static_cast<uint8_t>((saved[i] * keep + drawn[i] * opacity + 127u) / 255u);
        }
    }
}

Color4B OffscreenRenderer::pixelAt(int x, int y) const {
    if (!m_frame) {
        return {0, 0, 0, 0};
    }
    // The surface's rows run from the top: y = 0 is row h - 1.
    return readPixel(*m_frame, x, m_frame->h - 1 - y);
}

// Gives the rows from the top down, unlike pixelAt, which is the order savePng writes them in.
// Without a renderer the list is empty.
std::vector<Color4B> OffscreenRenderer::readFrame() const {
    std::vector<Color4B> pixels;
    if (!sdl()) {
        return pixels;
    }
    SDL_RenderFlush(sdl());
    pixels.reserve(static_cast<std::size_t>(m_frame->w) * m_frame->h);
    for (int y = 0; y < m_frame->h; ++y) {
        for (int x = 0; x < m_frame->w; ++x) {
            pixels.push_back(readPixel(*m_frame, x, y));
        }
    }
    return pixels;
}

}  // namespace engine
