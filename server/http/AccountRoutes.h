// The account service: log-ins, user info, bonuses and purchase checks.
#pragma once

#include <vector>

#include "game/GameContext.h"
#include "http/Route.h"

namespace server {

std::vector<Route> accountRoutes(const GameContext& context);

}  // namespace server
