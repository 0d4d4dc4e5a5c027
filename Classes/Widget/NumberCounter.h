// What the two number labels share: the value on screen, the value to reach, the amount added
// each frame while counting, and the text of a value in the label's format with its prefix and
// suffix.
#pragma once

#include <string>

#include "Widget/NumberType.h"

class NumberCounter {
public:
    NumberCounter(long long value, std::string prefix, std::string suffix, NumberType type);

    // Counts up over about `duration` seconds of frames when animated and not going down;
    // otherwise the value shows at once.
    void setNumber(long long value, bool animate, float duration);
    // One frame of counting; false when nothing changed.
    bool advance();

    std::string formatNumber(long long value) const;
    std::string text() const { return formatNumber(m_shown); }
    long long shown() const { return m_shown; }
    long long number() const { return m_number; }
    long long step() const { return m_step; }
    bool isCounting() const { return m_shown != m_number; }

private:
    NumberType m_type;
    long long m_shown;
    long long m_number;
    std::string m_prefix;
    std::string m_suffix;
    long long m_step = 1;
};
