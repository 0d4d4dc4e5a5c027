#include "Widget/TouchShield.h"

#include <algorithm>

TouchShield* TouchShield::create() { return engine::createAutoreleased<TouchShield>(); }

bool TouchShield::init() {
    if (!Layer::init()) {
        return false;
    }
    setTouchEnabled(true);
    return true;
}

void TouchShield::addOpening(const engine::Rect& worldRect) { m_openings.push_back(worldRect); }

bool TouchShield::isInOpening(const engine::Vec2& worldPoint) const {
    return std::any_of(m_openings.begin(), m_openings.end(),
                       [&worldPoint](const engine::Rect& opening) { return opening.containsPoint(worldPoint); });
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
