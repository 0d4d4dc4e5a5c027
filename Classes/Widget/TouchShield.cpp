#include "Widget/TouchShield.h"

TouchShield* TouchShield::create() { return engine::createAutoreleased<TouchShield>(); }

bool TouchShield::init() {
    if (!Layer::init()) {
        return false;
    }
    setTouchEnabled(true);
    return true;
}

void TouchShield::setOpening(const engine::Rect& worldRect) { m_opening = worldRect; }

bool TouchShield::isInOpening(const engine::Vec2& worldPoint) const {
    return m_opening && m_opening->containsPoint(worldPoint);
}

bool TouchShield::onTouchBegan(const engine::Vec2& worldPoint) {
    m_pressedInOpening = isInOpening(worldPoint);
    return isVisible();
}

void TouchShield::onTouchEnded(const engine::Vec2& worldPoint) {
    // Pressed and let go inside the opening, as a button is clicked.
    const bool clicked = m_pressedInOpening && isInOpening(worldPoint);
    m_pressedInOpening = false;
    if (clicked && m_openingAction) {
        m_openingAction();
    }
}

bool TouchShield::onPointerHover(const engine::Vec2& worldPoint) { return isVisible() && !isInOpening(worldPoint); }
