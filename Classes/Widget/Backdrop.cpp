#include "Widget/Backdrop.h"

#include <algorithm>

#include "engine/director/Director.h"

engine::Sprite* addBackdrop(engine::Node* parent, int zOrder) {
    engine::Sprite* backdrop = engine::Sprite::create("ui/bg.jpg");
    if (!backdrop) {
        return nullptr;
    }
    const engine::Size win = engine::Director::shared().getWinSize();
    const engine::Size picture = backdrop->getContentSize();
    if (picture.width > 0 && picture.height > 0) {
        backdrop->setScale(std::max({1.0f, win.width / picture.width, win.height / picture.height}));
    }
    backdrop->setPosition(win.width / 2, win.height / 2);
    parent->addChild(backdrop, zOrder);
    return backdrop;
}
