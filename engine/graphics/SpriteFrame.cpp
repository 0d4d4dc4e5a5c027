/*
 * Checks and stores the part of a texture that a sprite shows. Both create functions lead to the
 * four-argument init, which refuses a rectangle that leaves the texture, so code holding a frame
 * can use its rectangle without testing the bounds again.
 */
#include "engine/graphics/SpriteFrame.h"

#include <cmath>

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
    // Written so that NaN fails every test.
    const bool inside = rect.minX() >= 0 && rect.minY() >= 0 && rect.maxX() <= static_cast<float>(texture ? texture->pixelsWide() : 0) &&
                        rect.maxY() <= static_cast<float>(texture ? texture->pixelsHigh() : 0);
    // The offset has no bounds to be compared with, so infinity needs its own test; it would
    // otherwise reach the sprite's quad position.
    const bool finite = std::isfinite(offset.x) && std::isfinite(offset.y) && std::isfinite(originalSize.width) &&
                        std::isfinite(originalSize.height) && originalSize.width >= 0 && originalSize.height >= 0;
    if (!texture || !inside || !finite) {
        return false;
    }
    // Members are set only after all the checks, so a refused init changes nothing.
    m_texture = texture;
    m_rect = rect;
    m_offset = offset;
    m_originalSize = originalSize;
    return true;
}

}  // namespace engine
