#include "Scene/GameScene/SlotsLayer/WinTier.h"

WinTier winTierOf(bool bigWin, long long win, long long totalBet) {
    if (!bigWin) {
        return WinTier::None;
    }
    if (totalBet > 0 && win >= kMegaWinMultiple * totalBet) {
        return WinTier::Mega;
    }
    if (totalBet > 0 && win >= kHugeWinMultiple * totalBet) {
        return WinTier::Huge;
    }
    return WinTier::Big;
}

const WinTierLook& lookOf(WinTier tier) {
    static const WinTierLook kBig{"win_title_big.png", 2.5f, 2.0f, 56, 28, 0, 1.0f, 0.9f};
    static const WinTierLook kHuge{"win_title_huge.png", 3.5f, 2.5f, 64, 48, 1, 1.2f, 1.0f};
    static const WinTierLook kMega{"win_title_mega.png", 5.0f, 3.0f, 72, 80, 2, 1.45f, 1.08f};
    switch (tier) {
        case WinTier::Huge:
            return kHuge;
        case WinTier::Mega:
            return kMega;
        default:
            return kBig;
    }
}
