/*
 * Holds a colour from creation on and passes it to setTextColorOf(), whose result for unsuitable
 * targets is ignored.
 */
#include "Widget/SetColorAction.h"

#include "Widget/TextTargets.h"

SetColorAction* SetColorAction::create(const engine::Color3B& color) {
    return engine::createAutoreleased<SetColorAction>(color);
}

bool SetColorAction::init(const engine::Color3B& color) {
    m_color = color;
    return true;
}

void SetColorAction::update(float) { setTextColorOf(m_target, m_color); }
