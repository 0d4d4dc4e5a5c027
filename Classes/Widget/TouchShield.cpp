#include "Widget/TouchShield.h"

TouchShield* TouchShield::create() { return engine::createAutoreleased<TouchShield>(); }

bool TouchShield::init() {
    if (!Layer::init()) {
        return false;
    }
    setTouchEnabled(true);
    return true;
}

bool TouchShield::onTouchBegan(const engine::Vec2&) { return isVisible(); }
