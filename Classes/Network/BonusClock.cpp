/*
 * Uses the compiler's overflow-checking arithmetic and replaces a result that does not fit by the
 * nearest 64-bit limit.
 */
#include "Network/BonusClock.h"

#include <limits>

namespace bonus_clock {

namespace {

int64_t saturated(bool upwards) {
    return upwards ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace

// A server time of 5000 and a device time of 3000 give 2000.
int64_t serverOffset(int64_t serverTime, int64_t deviceTime) {
    int64_t offset = 0;
    return __builtin_sub_overflow(serverTime, deviceTime, &offset) ? saturated(serverTime > deviceTime) : offset;
}

int64_t deviceTimeAfter(int64_t seconds, int64_t deviceTime) {
    int64_t milliseconds = 0;
    if (__builtin_mul_overflow(seconds, int64_t{1000}, &milliseconds)) {
        return saturated(seconds > 0);
    }
    int64_t due = 0;
    // A sum overflows only when both parts have the same sign, so the sign of milliseconds tells
    // which limit applies.
    return __builtin_add_overflow(milliseconds, deviceTime, &due) ? saturated(milliseconds > 0) : due;
}

}  // namespace bonus_clock
