#include "engine/graphics/SpriteFrame.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, Vec2 offset, Size originalSize) {
    return createAutoreleased<SpriteFrame>(texture, rect, offset, originalSize);
}

SpriteFrame* SpriteFrame::create(Texture* texture) {
    if (!texture) {
        return nullptr;
    }
    const Size size = texture->contentSize();
    return create(texture, Rect({0, 0}, size), {0, 0}, size);
}

bool SpriteFrame::init(Texture* texture, const Rect& rect, Vec2 offset, Size originalSize) {
    if (!texture || rect.minX() < 0 || rect.minY() < 0 || rect.maxX() > texture->pixelsWide() ||
        rect.maxY() > texture->pixelsHigh()) {
        return false;
    }
    m_texture = texture;
    m_rect = rect;
    m_offset = offset;
    m_originalSize = originalSize;
    return true;
}

}  // namespace engine
