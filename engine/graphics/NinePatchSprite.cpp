#include "engine/graphics/NinePatchSprite.h"

#include <algorithm>
#include <array>

#include "engine/base/Log.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/graphics/TextureCache.h"

namespace engine {

NinePatchSprite* NinePatchSprite::create() { return createAutoreleased<NinePatchSprite>(); }

NinePatchSprite* NinePatchSprite::create(const std::string& fileName) {
    Texture* texture = TextureCache::shared().addImage(fileName);
    if (!texture) {
        log("NinePatchSprite: picture \"%s\" is not available", fileName.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(SpriteFrame::create(texture));
}

NinePatchSprite* NinePatchSprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::shared().spriteFrameByName(frameName);
    if (!frame) {
        log("NinePatchSprite: sprite frame \"%s\" not found", frameName.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

// A null frame gives a null sprite, so callers have one result to check.
NinePatchSprite* NinePatchSprite::createWithSpriteFrame(SpriteFrame* frame) {
    NinePatchSprite* sprite = create();
    return sprite && sprite->initWithSpriteFrame(frame) ? sprite : nullptr;
}

bool NinePatchSprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool NinePatchSprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        return false;
    }
    // Setting a frame also resets the content size, so a preferred size has to be set after this
    // call.
    m_frame = frame;
    setContentSize(getOriginalSize());
    return true;
}

Size NinePatchSprite::getOriginalSize() const { return m_frame ? m_frame->rect().size : Size(); }

void NinePatchSprite::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!m_frame) {
        return;
    }
    const Rect& picture = m_frame->rect();
    const Rect centre(picture.size.width / 3, picture.size.height / 3, picture.size.width / 3, picture.size.height / 3);
    const Size size = getContentSize();
    // Source columns and rows (picture pixels from the top-left)...
    const std::array<float, 4> sourceX{0, centre.minX(), centre.maxX(), picture.size.width};
    const std::array<float, 4> sourceY{0, centre.minY(), centre.maxY(), picture.size.height};
    // ...and where they land (node points from the bottom-left); caps shrink when the size is
    // smaller than both caps together.
    const float left = sourceX[1], right = sourceX[3] - sourceX[2];
    const float top = sourceY[1], bottom = sourceY[3] - sourceY[2];
    const float scaleX = left + right > size.width && left + right > 0 ? size.width / (left + right) : 1.0f;
    const float scaleY = top + bottom > size.height && top + bottom > 0 ? size.height / (top + bottom) : 1.0f;
    const std::array<float, 4> targetX{0, left * scaleX, size.width - right * scaleX, size.width};
    const std::array<float, 4> targetY{size.height, size.height - top * scaleY, bottom * scaleY, 0};

    TexturedQuad quad;
    quad.texture = m_frame->texture();
    quad.transform = transform;
    const Color3B color = getDisplayedColor();
    const uint8_t opacity = getDisplayedOpacity();
    const int passes = m_glow > 0 ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        quad.color = {color.r, color.g, color.b, pass == 0 ? opacity : static_cast<uint8_t>(opacity * m_glow / 255)};
        quad.blend = pass == 0 ? BlendMode::Normal : BlendMode::Additive;
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                const float width = targetX[column + 1] - targetX[column];
                const float height = targetY[row] - targetY[row + 1];
                if (width <= 0 || height <= 0 || sourceX[column + 1] <= sourceX[column] || sourceY[row + 1] <= sourceY[row]) {
                    continue;
                }
                quad.source = Rect(picture.minX() + sourceX[column], picture.minY() + sourceY[row],
                                   sourceX[column + 1] - sourceX[column], sourceY[row + 1] - sourceY[row]);
                quad.destination = Rect(targetX[column], targetY[row + 1], width, height);
                renderer.drawTexturedQuad(quad);
            }
        }
    }
}

}  // namespace engine
