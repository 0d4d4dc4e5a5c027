/*
 * Feeds the glowing label from a NumberCounter. A new number goes to the counter first and its
 * text to the label; update() then advances the counter once per frame and rewrites the label only
 * when the shown value moved.
 */
#include "Widget/LightNumberLabel.h"

LightNumberLabel* LightNumberLabel::create(long long value, const std::string& font, float size,
                                           const std::string& prefix, const std::string& suffix, NumberType type) {
    return engine::createAutoreleased<LightNumberLabel>(value, font, size, prefix, suffix, type);
}

bool LightNumberLabel::init(long long value, const std::string& font, float size, const std::string& prefix,
                            const std::string& suffix, NumberType type) {
    // Set before the base init, which takes its first text from the counter.
    m_counter = NumberCounter(value, prefix, suffix, type);
    return LightLabelTTF::init(m_counter.text(), font, size);
}

void LightNumberLabel::setNumber(long long value, bool animate, float duration) {
    m_counter.setNumber(value, animate, duration);
    setString(m_counter.text());
}

void LightNumberLabel::onEnter() {
    LightLabelTTF::onEnter();
    scheduleUpdate();
}

void LightNumberLabel::update(float) {
    if (m_counter.advance()) {
        setString(m_counter.text());
    }
}
