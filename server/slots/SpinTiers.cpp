/*
 * Maps a total win to its tier keys by comparing it with multiples of the bet.
 */
#include "SpinTiers.h"

namespace server::slots {

Json::Value totalWinTypeOf(int64_t totalWin, int64_t bet)
{
    Json::Value tiers(Json::objectValue);
    for (const WinTier& tier : kBigTiers)
        if (totalWin > 0 && totalWin >= tier.fromMultiple * bet) tiers[tier.key] = Json::Int64(totalWin);
    return tiers;
}

Json::Value winTypeOf(int64_t totalWin, int64_t bet)
{
    Json::Value tiers = totalWinTypeOf(totalWin, bet);
    if (totalWin <= 0 || !tiers.empty()) return tiers;
    // The table must ascend, as the last tier reached stays: at bet 10 a win of 70 passes 0, 20
    // and 50 but not 100, so MIDDLE_WIN.
    const WinTier* reached = &kSmallTiers[0];
    for (const WinTier& tier : kSmallTiers)
        if (totalWin >= tier.fromMultiple * bet) reached = &tier;
    tiers[reached->key] = Json::Int64(totalWin);
    return tiers;
}

}  // namespace server::slots
