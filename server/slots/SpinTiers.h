// Win tiers at fixed multiples of the bet. Below the big tiers a win gets exactly one small
// tier; from BIG_WIN on the big tiers accumulate (BIG; BIG and SUPER; BIG, SUPER and MEGA), since
// the client reads the number of big keys as the celebration to play. Every key's value is the
// total win, the amount the celebration shows.
#pragma once

#include <json/value.h>

#include <cstdint>

namespace server::slots {

struct WinTier {
    const char* key;
    int64_t fromMultiple;  // the tier starts at this many times the bet
};

inline constexpr WinTier kSmallTiers[] = {
    {"TINY_WIN", 0}, {"SMALL_WIN", 2}, {"MIDDLE_WIN", 5}, {"HIGH_WIN", 10}};
inline constexpr WinTier kBigTiers[] = {{"BIG_WIN", 20}, {"SUPER_WIN", 50}, {"MEGA_WIN", 100}};

// "win_type": {} for no win, one small key, or the big keys reached.
Json::Value winTypeOf(int64_t totalWin, int64_t bet);
// "total_win_type": the big keys reached only.
Json::Value totalWinTypeOf(int64_t totalWin, int64_t bet);

}  // namespace server::slots
