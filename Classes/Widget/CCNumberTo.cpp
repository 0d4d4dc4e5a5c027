/*
 * Takes the starting number from the label when the action starts, not when it is created, and
 * writes a whole number on each update.
 */
#include "Widget/CCNumberTo.h"

#include <cmath>

#include "Widget/LightNumberLabel.h"
#include "Widget/NumberLabel.h"

CCNumberTo* CCNumberTo::create(float duration, long long to) {
    return engine::createAutoreleased<CCNumberTo>(duration, to);
}

bool CCNumberTo::init(float duration, long long to) {
    m_to = to;
    return initWithDuration(duration);
}

void CCNumberTo::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    if (auto* label = dynamic_cast<NumberLabel*>(target)) {
        m_from = label->getNumber();
    } else if (auto* light = dynamic_cast<LightNumberLabel*>(target)) {
        m_from = light->getNumber();
    }
}

void CCNumberTo::update(float t) {
    // Fractions round up: from 100 to 200 at t = 0.255 the step 25.5 becomes 26, showing 126.
    // Counting down, -25.5 becomes -25.
    const long long value =
        m_from + static_cast<long long>(std::ceil(static_cast<double>(t) * static_cast<double>(m_to - m_from)));
    if (auto* label = dynamic_cast<NumberLabel*>(m_target)) {
        label->setValue(value);
    } else if (auto* light = dynamic_cast<LightNumberLabel*>(m_target)) {
        light->setValue(value);
    }
}
