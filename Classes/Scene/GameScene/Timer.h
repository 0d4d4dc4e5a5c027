// The tournament clock: minutes and seconds on four split-flap digits that count down once a
// second and tell a delegate when they reach zero.
#pragma once

#include "engine/graphics/Sprite.h"

class TimerDelegate {
public:
    virtual ~TimerDelegate() = default;
    virtual void onTimesUp() = 0;
};

struct FormatTime {
    int seconds = 0;
    // 0-99.
    int minutes = 0;
};

// Half a flip digit: the frame "time_<d>_up.png" hangs up from its anchor, "_down" down.
class TimeCardPart : public engine::Sprite {
public:
    enum Part { kUp = 0, kDown = 1 };
    using Sprite::init;

    static TimeCardPart* create(int digit, Part part);
    bool init(int digit, Part part);
    // Shows another digit's half of the same kind.
    void setDigit(int digit);

private:
    Part m_part = kUp;
};

class TimeCard : public engine::Sprite {
public:
    using Sprite::init;
    static constexpr float kFlipHalfSeconds = 0.3f;

    static TimeCard* create(int digit);
    bool init(int digit);

    // Flips to `digit`: the old upper half folds down and becomes the new lower half.
    void setTCNumber(int digit);
    void flipDownEnd();
    int getDigit() const { return m_digit; }

private:
    int m_digit = 0;
    TimeCardPart* m_up = nullptr;
    TimeCardPart* m_down = nullptr;
};

class Timer : public engine::Sprite {
public:
    using Sprite::init;
    static constexpr int kMaxSeconds = 5999;

    // Seconds outside 0-5999 are clamped, with a log line.
    static Timer* create(int seconds, TimerDelegate* delegate);
    bool init(int seconds, TimerDelegate* delegate);

    void start();
    void resetTimer(int seconds);
    // Resets only when the clock is more than 4 s off.
    void fixTimer(int seconds);
    void updateTimer();
    FormatTime formatTime() const;
    void setTimeCard(const FormatTime& time);

    int getSeconds() const { return m_seconds; }
    // Minutes tens, minutes units, seconds tens, seconds units.
    const TimeCard* getCard(int index) const { return m_cards[index]; }

    void onExit() override;

private:
    TimerDelegate* m_delegate = nullptr;
    int m_seconds = 0;
    TimeCard* m_cards[4] = {};
};
