// A layer that takes every touch that reaches it while it is visible, so that nothing below it
// hears the mouse: the guide's darkening, which lets only its step's key act, lets no click
// through either.
#pragma once

#include "engine/scene/Layer.h"

class TouchShield : public engine::Layer {
public:
    static TouchShield* create();
    bool init() override;
    bool onTouchBegan(const engine::Vec2& worldPoint) override;
};
