/*
 * Creates sprites by frame name and computes centre points for placing them.
 */
#include "Widget/SheetFrames.h"

namespace sheet_frames {

engine::Sprite* addFrame(engine::Node* parent, const std::string& frameName, const engine::Vec2& position, int zOrder) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frameName);
    // Checked before use, so a missing frame adds nothing to the parent and the caller gets null.
    if (!sprite) {
        return nullptr;
    }
    sprite->setPosition(position);
    parent->addChild(sprite, zOrder);
    return sprite;
}

engine::Vec2 middleOf(const engine::Node* node) {
    return {node->getContentSize().width / 2, node->getContentSize().height / 2};
}

}  // namespace sheet_frames
