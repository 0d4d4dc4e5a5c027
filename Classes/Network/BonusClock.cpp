#include "Network/BonusClock.h"

#include <limits>

namespace bonus_clock {

namespace {

int64_t saturate(bool overflowed, int64_t result, bool towardsMaximum) {
    if (!overflowed) {
        return result;
    }
    return towardsMaximum ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace

int64_t serverOffset(int64_t serverTime, int64_t deviceTime) {
    int64_t offset = 0;
    const bool overflowed = __builtin_sub_overflow(serverTime, deviceTime, &offset);
    return saturate(overflowed, offset, serverTime > deviceTime);
}

int64_t deviceTimeAfter(int64_t seconds, int64_t deviceTime) {
    int64_t milliseconds = 0;
    if (__builtin_mul_overflow(seconds, int64_t{1000}, &milliseconds)) {
        return saturate(true, 0, seconds > 0);
    }
    int64_t due = 0;
    const bool overflowed = __builtin_add_overflow(milliseconds, deviceTime, &due);
    return saturate(overflowed, due, milliseconds > 0);
}

}  // namespace bonus_clock
