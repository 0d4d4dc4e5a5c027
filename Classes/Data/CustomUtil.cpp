#include "Data/CustomUtil.h"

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
        if (i > 0 && (digits - i) % 3 == 0) {
            grouped.push_back(',');
        }
        grouped.push_back(text[firstDigit + i]);
    }
    return grouped;
}

std::string CustomUtil::formatCoins(long long v) { return formatNumber(v); }

std::string CustomUtil::formatCoins2(long long v) { return formatNumber(v); }

std::string CustomUtil::formatTimeout(long long seconds) {
    const long long clamped = seconds > 0 ? seconds : 0;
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
