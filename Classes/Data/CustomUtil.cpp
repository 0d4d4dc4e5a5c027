#include "Data/CustomUtil.h"

#include <cmath>
#include <cstdio>

#include "engine/base/Clock.h"
#include "engine/base/RandomSource.h"

std::string CustomUtil::int2Str(long long v) { return std::to_string(v); }

std::string CustomUtil::formatNumber(long long v) {
    const std::string text = int2Str(v);
    const std::size_t firstDigit = v < 0 ? 1 : 0;
    std::string grouped = text.substr(0, firstDigit);
    const std::size_t digits = text.size() - firstDigit;
    for (std::size_t i = 0; i < digits; ++i) {
        // A comma goes in where the digits left are a multiple of three: for 1234567 at i = 1 (six
        // left) and i = 4 (three left).
        if (i > 0 && (digits - i) % 3 == 0) {
            grouped.push_back(',');
        }
        grouped.push_back(text[firstDigit + i]);
    }
    return grouped;
}

std::string CustomUtil::formatCoins(long long v) { return formatNumber(v); }

std::string CustomUtil::formatCoins2(long long v) { return formatNumber(v); }

std::string CustomUtil::formatShort(long long v) {
    static constexpr char kUnits[] = {'K', 'M', 'B', 'T'};
    double size = std::fabs(static_cast<double>(v));
    int unit = -1;
    // 999,950 rounds to "1000K": such a number takes the next unit.
    while (unit < 3 && size >= 999.5) {
        size /= 1000;
        ++unit;
    }
    const char* sign = v < 0 ? "-" : "";
    char text[32];
    if (unit < 0) {
        std::snprintf(text, sizeof text, "%s%.0f", sign, size);
        return text;
    }
    const int decimals = size < 9.995 ? 2 : size < 99.95 ? 1 : 0;
    std::snprintf(text, sizeof text, "%s%.*f%c", sign, decimals, size, kUnits[unit]);
    return text;
}

std::string CustomUtil::formatTimeout(long long seconds) {
    const long long clamped = seconds > 0 ? seconds : 0;
    // The largest input gives 16 hour digits, so the text fits. 3725 seconds become "01:02:05".
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02d:%02d", clamped / 3600, static_cast<int>(clamped / 60 % 60),
                  static_cast<int>(clamped % 60));
    return text;
}

std::string CustomUtil::nounFor(long long count, const std::string& one, const std::string& many) {
    return count == 1 ? one : many;
}

long long CustomUtil::getCurrentTime() { return engine::deviceMilliseconds(); }

uint32_t CustomUtil::randNum() { return engine::randomNumber(); }
