// Script pieces that bring the game where a run needs it.
#pragma once

namespace game_scripts {

// From the start to play: the log-in, the tournament standings, the game scene, and the daily
// bonus a new day offers put aside.
inline constexpr const char* kEnterGame =
    "until \"m_getMatchAPI Success\" 15\nuntil \"show dailybonus dlg\" 5\nwait 1\nkey back\nwait 1\n";
// The five keys of the first-run guide, in its order; the last one spins.
inline constexpr const char* kGuide = "key left\nwait 1.5\nkey right\nwait 1.5\nkey up\nkey down\nkey center\n";
// After a spin key: the spin counted, its bet taken, then its answer played out to the account
// refresh that ends it.
inline constexpr const char* kSpinPlayed =
    "until \"spinCount=\" 5\nuntil \"syncAccount\" 5\nuntil \"syncAccount\" 30\n";
// The menu's auto-spin item, from play.
inline constexpr const char* kAutoSpin = "key 85\nwait 1\nkey down\nkey down\nkey down\nkey center\n";

}  // namespace game_scripts
