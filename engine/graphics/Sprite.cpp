/*
 * Builds picture nodes and hands the renderer one textured quad for each draw. A file name, a
 * frame name or a bare texture is first turned into a SpriteFrame, and these paths all end in
 * setSpriteFrame, which changes the frame and the content size together. Drawing reads the frame,
 * tint, blend and flips afresh, so a change shows at the next draw with nothing to rebuild.
 */
#include "engine/graphics/Sprite.h"

#include "engine/base/Log.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/graphics/TextureCache.h"

namespace engine {

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& fileName) {
    Sprite* sprite = create();
    // The sprite starts without a picture and gets it from the same init call that re-points
    // existing sprites; if that fails, the pointer is dropped here and the caller sees null.
    return sprite && sprite->initWithFile(fileName) ? sprite : nullptr;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    Sprite* sprite = create();
    return sprite && sprite->initWithSpriteFrameName(frameName) ? sprite : nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = create();
    return sprite && sprite->initWithSpriteFrame(frame) ? sprite : nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    Sprite* sprite = create();
    return sprite && sprite->initWithTexture(texture) ? sprite : nullptr;
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithFile(const std::string& fileName) {
    Texture* texture = TextureCache::shared().addImage(fileName);
    if (!texture) {
        log("Sprite: picture \"%s\" is not available", fileName.c_str());
        return false;
    }
    return initWithTexture(texture);
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::shared().spriteFrameByName(frameName);
    if (!frame) {
        log("Sprite: sprite frame \"%s\" not found", frameName.c_str());
        return false;
    }
    return initWithSpriteFrame(frame);
}

bool Sprite::initWithTexture(Texture* texture) {
    SpriteFrame* frame = SpriteFrame::create(texture);
    if (!frame) {
        log("Sprite: no texture given");
        return false;
    }
    return initWithSpriteFrame(frame);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite: no sprite frame given");
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    m_frame = frame;
    // The untrimmed size is used, so anchoring and layout stay put when animation frames are
    // trimmed differently.
    setContentSize(frame ? frame->originalSize() : Size());
}

void Sprite::setTextureRect(const Rect& rect) {
    Texture* texture = getTexture();
    if (!texture) {
        // With no texture to cut from, only the node's size follows the rectangle.
        setContentSize(rect.size);
        return;
    }
    // A new frame is made because the current one may be shared with the cache and other sprites.
    // Zero offset and an original size equal to the rectangle mean nothing counts as trimmed.
    SpriteFrame* frame = SpriteFrame::create(texture, rect, {0, 0}, rect.size);
    if (!frame) {
        log("Sprite: rectangle outside texture \"%s\"", texture->name().c_str());
        return;
    }
    setSpriteFrame(frame);
}

void Sprite::setAnimationFrame(Ref* frame) {
    // Null or another kind of object leaves the current picture in place, unlike setSpriteFrame,
    // where null clears it.
    if (auto* spriteFrame = dynamic_cast<SpriteFrame*>(frame)) {
        setSpriteFrame(spriteFrame);
    }
}

// Needs a frame: m_frame is dereferenced unchecked, so draw tests it first. For an original of
// 100x80 trimmed to 60x40 with offset (5, -3), the quad starts at (20 + 5, 20 - 3) = (25, 17).
TexturedQuad Sprite::makeQuad(const AffineTransform& transform) const {
    TexturedQuad quad;
    quad.texture = m_frame->texture();
    quad.source = m_frame->rect();
    const Size original = m_frame->originalSize();
    const Size trimmed = m_frame->rect().size;
    // Trimming keeps the picture where it was in the original: the offset moves its centre.
    quad.destination = Rect((original.width - trimmed.width) / 2 + m_frame->offset().x,
                            (original.height - trimmed.height) / 2 + m_frame->offset().y, trimmed.width, trimmed.height);
    quad.transform = transform;
    const Color3B color = getDisplayedColor();
    quad.color = {color.r, color.g, color.b, getDisplayedOpacity()};
    quad.blend = m_blend;
    return quad;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!m_frame) {
        return;
    }
    if (!m_flippedX && !m_flippedY) {
        renderer.drawTexturedQuad(makeQuad(transform));
        return;
    }
    // Flipping mirrors the content box around its centre.
    const Size size = getContentSize();
    // A flipped axis maps x to width - x: at width 100, a trimmed picture spanning 25 to 85 lands
    // on 15 to 75, so its trim offset is mirrored too. The mirror must act before the node's
    // transform, in content coordinates, or the sprite would flip around the wrong point.
    const AffineTransform mirror{m_flippedX ? -1.0f : 1.0f, 0, 0, m_flippedY ? -1.0f : 1.0f,
                                 m_flippedX ? size.width : 0.0f, m_flippedY ? size.height : 0.0f};
    renderer.drawTexturedQuad(makeQuad(transform.concat(mirror)));
}

}  // namespace engine
