// How big a celebration a spin earns, and how each tier looks. A spin the game service calls a
// big win gets one; how far it goes beyond "big" is its win as a multiple of the total bet the
// spin was sent with. Every tier above counts longer, showers more coins and letters larger.
#pragma once

enum class WinTier { None, Big, Huge, Mega };

struct WinTierLook {
    const char* title;      // sprite frame of the tier's title
    float countSeconds;     // the amount counts up this long
    float holdSeconds;      // then stays this long before the celebration closes itself
    float digitSize;        // font size of the counted amount
    float coinsPerSecond;   // the shower's density
    int fountains;          // coin fountains from below besides the shower from above
    float raysScale;
    float titleScale;
};

inline constexpr long long kHugeWinMultiple = 50;
inline constexpr long long kMegaWinMultiple = 100;

// `bigWin`: the answer named a big-win tier.
WinTier winTierOf(bool bigWin, long long win, long long totalBet);
const WinTierLook& lookOf(WinTier tier);
