/*
 * Puts a NumberCounter behind the engine's plain text label. Setting a number updates the counter
 * and then the text, and each frame advances the counter and rewrites the text only if the shown
 * value changed.
 */
#include "Widget/NumberLabel.h"

NumberLabel* NumberLabel::create(long long value, const std::string& font, float size, const std::string& prefix,
                                 const std::string& suffix, NumberType type) {
    return engine::createAutoreleased<NumberLabel>(value, font, size, prefix, suffix, type);
}

bool NumberLabel::init(long long value, const std::string& font, float size, const std::string& prefix,
                       const std::string& suffix, NumberType type) {
    // Has to come before Label::init, which receives the counter's formatted text.
    m_counter = NumberCounter(value, prefix, suffix, type);
    return Label::init(m_counter.text(), font, size, engine::Size(), engine::TextHAlignment::Left,
                       engine::TextVAlignment::Top);
}

void NumberLabel::setNumber(long long value, bool animate, float duration) {
    m_counter.setNumber(value, animate, duration);
    // For an animated count this still writes the old value; the following frames raise it.
    setString(m_counter.text());
}

void NumberLabel::onEnter() {
    Label::onEnter();
    scheduleUpdate();
}

void NumberLabel::update(float) {
    if (m_counter.advance()) {
        setString(m_counter.text());
    }
}
