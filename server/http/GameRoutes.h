// The game-play service under "/game": spins, tournament standings, the last big win.
#pragma once

#include <vector>

#include "game/GameContext.h"
#include "http/Route.h"

namespace server {

// The path under which the game-play service answers; clients get it inside "classic_slots_api".
inline constexpr const char* kGamePath = "game";

std::vector<Route> gameRoutes(const GameContext& context);

// The spin address answered with one fixed spin, without accounts or storage: the baseline
// against which the real spin path is measured.
Route cannedSpinRoute();

}  // namespace server
