// The glowing label showing a number that counts up frame by frame: the machines' balance, win
// and bet labels.
#pragma once

#include <string>

#include "Widget/LightLabelTTF.h"
#include "Widget/NumberCounter.h"

class LightNumberLabel : public LightLabelTTF {
public:
    using LightLabelTTF::init;
    static LightNumberLabel* create(long long value, const std::string& font, float size, const std::string& prefix,
                                    const std::string& suffix, NumberType type);
    bool init(long long value, const std::string& font, float size, const std::string& prefix,
              const std::string& suffix, NumberType type);

    // Animated and not going down: counts up over about `duration` seconds of frames (one step
    // per frame, tied to frames, not to time). Otherwise shows `value` at once.
    void setNumber(long long value, bool animate, float duration);
    void setValue(long long value) { setNumber(value, false, 2.0f); }
    std::string formatNumber(long long value) const { return m_counter.formatNumber(value); }
    long long getNumber() const { return m_counter.number(); }
    long long getShownNumber() const { return m_counter.shown(); }

    void onEnter() override;
    void update(float dt) override;

private:
    NumberCounter m_counter{0, {}, {}, NUMBER_PLAIN};
};
