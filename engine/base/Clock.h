// The device clock in milliseconds since 1970, replaceable by a manual clock in tests.
#pragma once

#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t nowMilliseconds() const = 0;
};

// Time that moves only when told to.
class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t startMilliseconds = 0) : m_now(startMilliseconds) {}
    int64_t nowMilliseconds() const override { return m_now; }
    void setMilliseconds(int64_t now) { m_now = now; }
    void advanceMilliseconds(int64_t delta) { m_now += delta; }

private:
    int64_t m_now;
};

int64_t deviceMilliseconds();
// The system's own clock, whatever clock is set.
int64_t systemMilliseconds();
// Not owned; null restores the system clock.
void setClock(const Clock* clock);

}  // namespace engine
