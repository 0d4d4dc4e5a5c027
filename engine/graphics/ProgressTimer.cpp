/*
 * Draws the part of a sprite that a percentage uncovers, as a single cut quad. visibleFraction
 * turns percentage, midpoint and change rates into a box in fractions of the sprite, and draw
 * scales that box to the sprite's size, intersects it with the place of the frame's picture and
 * moves the source rectangle by the same amounts. The sprite only lends its frame, size, colour,
 * opacity and blend mode; the quad uses this node's own transform.
 */
#include "engine/graphics/ProgressTimer.h"

#include <algorithm>

namespace engine {
namespace {

// One axis of the bar: its shown extent grows with the percentage where the rate is 1 and is
// pushed back inside 0-1 when the midpoint sits near an edge.
std::pair<float, float> shownRange(float midpoint, float rate, float fraction) {
    // Rate 0 gives the full extent of 1 and rate 1 gives the fraction itself; a rate of 0.5 at
    // half progress gives 0.5 + 0.25 = 0.75.
    const float extent = (1.0f - rate) + fraction * rate;
    float low = midpoint - extent / 2;
    float high = midpoint + extent / 2;
    // Shifts the range without shortening it. Midpoint 0 with extent 0.4 starts as -0.2 to 0.2 and
    // becomes 0 to 0.4, so the bar grows from that edge.
    if (low < 0.0f) {
        high -= low;
        low = 0.0f;
    }
    if (high > 1.0f) {
        low -= high - 1.0f;
        high = 1.0f;
    }
    // After the shift from the high end, rounding could leave low a hair under 0.
    return {std::max(low, 0.0f), high};
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) { return createAutoreleased<ProgressTimer>(sprite); }

// Fails on a null sprite. It has to succeed before draw, which uses m_sprite unchecked.
bool ProgressTimer::init(Sprite* sprite) {
    if (!sprite) {
        return false;
    }
    m_sprite = sprite;
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(sprite->getContentSize());
    return true;
}

void ProgressTimer::setPercentage(float percentage) { m_percentage = std::clamp(percentage, 0.0f, 100.0f); }

Rect ProgressTimer::visibleFraction() const {
    const float fraction = m_percentage / 100.0f;
    // Midpoint and rates are limited here, not when set, so the getters return what was given.
    const Vec2 midpoint{std::clamp(m_midpoint.x, 0.0f, 1.0f), std::clamp(m_midpoint.y, 0.0f, 1.0f)};
    const auto [x0, x1] = shownRange(midpoint.x, std::clamp(m_barChangeRate.x, 0.0f, 1.0f), fraction);
    const auto [y0, y1] = shownRange(midpoint.y, std::clamp(m_barChangeRate.y, 0.0f, 1.0f), fraction);
    // At 25 percent with midpoint (0, 0.5) and rates (1, 0) this is x 0, y 0, width 0.25, height
    // 1.
    return {x0, y0, x1 - x0, y1 - y0};
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& transform) {
    SpriteFrame* frame = m_sprite->getSpriteFrame();
    // Zero needs its own exit: with both rates 0 the visible box is the full sprite at any
    // percentage.
    if (!frame || m_percentage <= 0.0f) {
        return;
    }
    const Size size = m_sprite->getContentSize();
    const Rect shown = visibleFraction();
    const Rect box(shown.minX() * size.width, shown.minY() * size.height, shown.size.width * size.width,
                   shown.size.height * size.height);
    // The sprite's own quad, cut to the shown box; the source follows the cut proportionally.
    const Rect& picture = frame->rect();
    const Size original = frame->originalSize();
    // Where the picture sits inside its original size: centred, then moved by the offset. An 80
    // wide picture in an original width of 100 with offset 5 spans x 15 to 95.
    const Rect placed((original.width - picture.size.width) / 2 + frame->offset().x,
                      (original.height - picture.size.height) / 2 + frame->offset().y, picture.size.width, picture.size.height);
    const float left = std::max(box.minX(), placed.minX()), right = std::min(box.maxX(), placed.maxX());
    const float bottom = std::max(box.minY(), placed.minY()), top = std::min(box.maxY(), placed.maxY());
    // The shown box may lie wholly in the margin around the picture: with the picture from 15 to
    // 95, a box from 0 to 10 draws nothing.
    if (right <= left || top <= bottom) {
        return;
    }
    TexturedQuad quad;
    quad.texture = frame->texture();
    quad.destination = Rect(left, bottom, right - left, top - bottom);
    // Texture rows run downwards, node y upwards.
    quad.source = Rect(picture.minX() + (left - placed.minX()), picture.minY() + (placed.maxY() - top), right - left, top - bottom);
    quad.transform = transform;
    const Color3B color = getDisplayedColor();
    const Color3B spriteColor = m_sprite->getColor();
    // Multiplies both tints on a 0-255 scale, so 255 leaves the other value as it is and 128 with
    // 128 gives 64. Opacity combines the same way.
    quad.color = {static_cast<uint8_t>(color.r * spriteColor.r / 255), static_cast<uint8_t>(color.g * spriteColor.g / 255),
                  static_cast<uint8_t>(color.b * spriteColor.b / 255),
                  static_cast<uint8_t>(getDisplayedOpacity() * m_sprite->getOpacity() / 255)};
    quad.blend = m_sprite->getBlendFunc();
    renderer.drawTexturedQuad(quad);
}

}  // namespace engine
