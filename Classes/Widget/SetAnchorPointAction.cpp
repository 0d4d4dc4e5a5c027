/*
 * Holds an anchor point from creation on and writes it to the target in update(), doing nothing
 * when there is no target.
 */
#include "Widget/SetAnchorPointAction.h"

#include "engine/scene/Node.h"

SetAnchorPointAction* SetAnchorPointAction::create(const engine::Vec2& anchor) {
    return engine::createAutoreleased<SetAnchorPointAction>(anchor);
}

bool SetAnchorPointAction::init(const engine::Vec2& anchor) {
    m_anchor = anchor;
    return true;
}

void SetAnchorPointAction::update(float) {
    if (m_target) {
        m_target->setAnchorPoint(m_anchor);
    }
}
