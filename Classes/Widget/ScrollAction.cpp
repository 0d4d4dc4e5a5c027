/*
 * Sets a covering screen's view size from the action's progress: one side grows from zero while
 * the other stays at full size. The start size is set when the action starts, and each update
 * computes the size afresh from the progress, so no rounding error adds up.
 */
#include "Widget/ScrollAction.h"

#include <cmath>

#include "Scene/GameScene/SlotsLayer/CoveringScreen.h"

ScrollAction* ScrollAction::create(float duration, ScrollMod mode, const engine::Size& size) {
    return engine::createAutoreleased<ScrollAction>(duration, mode, size);
}

bool ScrollAction::initWithDuration(float duration, ScrollMod mode, const engine::Size& size) {
    if (!ActionInterval::initWithDuration(duration)) {
        return false;
    }
    m_mode = mode;
    m_fullSize = size;
    return true;
}

void ScrollAction::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    // The cast gives null for other node types, and the action then runs without effect.
    auto* screen = dynamic_cast<CoveringScreen*>(target);
    if (!screen) {
        return;
    }
    m_startSize = m_mode == SCROLL_WIDTH ? engine::Size(0.0f, m_fullSize.height) : engine::Size(m_fullSize.width, 0.0f);
    screen->setViewSize(m_startSize);
}

void ScrollAction::update(float t) {
    auto* screen = dynamic_cast<CoveringScreen*>(m_target);
    if (!screen) {
        return;
    }
    if (m_mode == SCROLL_WIDTH) {
        // At progress 0.335 a full width of 300 gives 100.5, cut to 100.
        screen->setViewSize({std::floor(t * m_fullSize.width + m_startSize.width), m_fullSize.height});
    } else {
        screen->setViewSize({m_fullSize.width, std::floor(t * m_fullSize.height + m_startSize.height)});
    }
}
