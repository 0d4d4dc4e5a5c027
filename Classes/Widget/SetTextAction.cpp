/*
 * Holds its own text from creation on and passes it to setTextOf(), ignoring the result for
 * unsuitable targets.
 */
#include "Widget/SetTextAction.h"

#include <utility>

#include "Widget/TextTargets.h"

SetTextAction* SetTextAction::create(std::string text) { return engine::createAutoreleased<SetTextAction>(std::move(text)); }

bool SetTextAction::init(std::string text) {
    m_text = std::move(text);
    return true;
}

void SetTextAction::update(float) { setTextOf(m_target, m_text); }
