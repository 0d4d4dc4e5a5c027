/*
 * Turns a target value into a per-frame step and walks the shown value up to it. setNumber() fixes
 * target and step, and advance() is then called once per frame until both values are equal. Lower
 * targets are not counted down to but shown at once.
 */
#include "Widget/NumberCounter.h"

#include <utility>

#include "Data/CustomUtil.h"

NumberCounter::NumberCounter(long long value, std::string prefix, std::string suffix, NumberType type)
    : m_type(type), m_shown(value), m_number(value), m_prefix(std::move(prefix)), m_suffix(std::move(suffix)) {}

void NumberCounter::setNumber(long long value, bool animate, float duration) {
    m_number = value;
    // The difference is taken in 64 bits: balances can differ by more than a 32-bit step allows.
    const double difference = static_cast<double>(value - m_shown);
    const double frames = static_cast<double>(duration) * 60.0;
    const double perFrame = frames > 0.0 ? difference / frames : difference;
    // From 0 to 1000 in 2 seconds is 8.33 per frame, cut to 8, so the count takes 125 frames
    // instead of 120. The lower bound of 1 keeps small differences moving; the upper one keeps the
    // cast within 64 bits.
    m_step = perFrame >= 1.0 && perFrame < 1e18 ? static_cast<long long>(perFrame) : 1;
    if (!animate || value < m_shown) {
        m_shown = value;
    }
}

bool NumberCounter::advance() {
    if (m_shown == m_number) {
        return false;
    }
    // With 30 left and a step of 50 it lands exactly on the number instead of passing it.
    m_shown = m_number - m_shown <= m_step ? m_number : m_shown + m_step;
    return true;
}

std::string NumberCounter::formatNumber(long long value) const {
    std::string text;
    switch (m_type) {
        case NUMBER_COINS:
            text = CustomUtil::formatCoins(value);
            break;
        case NUMBER_COINS2:
            text = CustomUtil::formatCoins2(value);
            break;
        case NUMBER_DOLLAR:
            text = "$ " + CustomUtil::formatNumber(value);
            break;
        default:
            text = CustomUtil::formatNumber(value);
            break;
    }
    return m_prefix + text + m_suffix;
}
