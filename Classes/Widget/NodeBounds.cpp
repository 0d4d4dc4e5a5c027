#include "Widget/NodeBounds.h"

#include <algorithm>

#include "engine/graphics/ColorLayer.h"
#include "engine/graphics/Label.h"
#include "engine/graphics/NinePatchSprite.h"
#include "engine/graphics/ProgressTimer.h"
#include "engine/graphics/Sprite.h"

namespace node_bounds {

bool drawsPicture(const engine::Node& node) {
    if (node.getContentSize().width <= 0 || node.getContentSize().height <= 0 || node.getOpacity() == 0) {
        return false;
    }
    if (const auto* label = dynamic_cast<const engine::Label*>(&node)) {
        return !label->getString().empty();
    }
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) {
        return sprite->getTexture() != nullptr;
    }
    if (const auto* patch = dynamic_cast<const engine::NinePatchSprite*>(&node)) {
        return patch->getSpriteFrame() != nullptr;
    }
    return dynamic_cast<const engine::ColorLayer*>(&node) || dynamic_cast<const engine::ProgressTimer*>(&node);
}

engine::Rect worldRect(const engine::Node& node, const engine::Rect& local) {
    const engine::AffineTransform toWorld = node.getNodeToWorldTransform();
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    for (const engine::Vec2 corner : {engine::Vec2(local.minX(), local.minY()), engine::Vec2(local.maxX(), local.minY()),
                                      engine::Vec2(local.minX(), local.maxY()), engine::Vec2(local.maxX(), local.maxY())}) {
        const engine::Vec2 p = toWorld.apply(corner);
        minX = first ? p.x : std::min(minX, p.x);
        minY = first ? p.y : std::min(minY, p.y);
        maxX = first ? p.x : std::max(maxX, p.x);
        maxY = first ? p.y : std::max(maxY, p.y);
        first = false;
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

std::optional<engine::Rect> drawnBounds(const engine::Node& root) {
    if (!root.isVisible()) {
        return std::nullopt;
    }
    std::optional<engine::Rect> bounds;
    const auto add = [&bounds](const engine::Rect& r) {
        if (!bounds) {
            bounds = r;
            return;
        }
        const float minX = std::min(bounds->minX(), r.minX());
        const float minY = std::min(bounds->minY(), r.minY());
        bounds = engine::Rect{minX, minY, std::max(bounds->maxX(), r.maxX()) - minX, std::max(bounds->maxY(), r.maxY()) - minY};
    };
    if (drawsPicture(root)) {
        add(worldRect(root, {0, 0, root.getContentSize().width, root.getContentSize().height}));
    }
    for (const engine::Node* child : root.getChildren()) {
        if (const std::optional<engine::Rect> inner = drawnBounds(*child)) {
            add(*inner);
        }
    }
    return bounds;
}

void fitInto(engine::Node& node, const engine::Rect& area) {
    const std::optional<engine::Rect> before = drawnBounds(node);
    if (!before || before->size.width <= 0 || before->size.height <= 0) {
        return;
    }
    const float shrink =
        std::min({1.0f, area.size.width / before->size.width, area.size.height / before->size.height});
    node.setScale(node.getScaleX() * shrink);
    const engine::Rect after = *drawnBounds(node);
    const engine::Vec2 shift{(area.minX() + area.maxX()) / 2 - (after.minX() + after.maxX()) / 2,
                             (area.minY() + area.maxY()) / 2 - (after.minY() + after.maxY()) / 2};
    node.setPosition(node.getPosition().x + shift.x, node.getPosition().y + shift.y);
}

}  // namespace node_bounds
