// The timed bonus runs on the device clock; answers give server times and durations, which are
// turned into device times here without overflowing on absurd values.
#pragma once

#include <cstdint>

namespace bonus_clock {

// Server clock minus device clock, milliseconds, saturated.
int64_t serverOffset(int64_t serverTime, int64_t deviceTime);
// The device time `seconds` after `deviceTime`, saturated.
int64_t deviceTimeAfter(int64_t seconds, int64_t deviceTime);

}  // namespace bonus_clock
