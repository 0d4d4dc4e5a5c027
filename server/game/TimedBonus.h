// The free coins that fall due every bonus interval.
#pragma once

#include "game/Answer.h"
#include "game/GameContext.h"

namespace server {

// Seconds until the bonus is due (0 when it is), what it pays, and the server clock.
Answer timeUntilBonus(const GameContext& context, int64_t playerId);

// Credits the bonus when it is due and starts the next interval; refuses otherwise.
Answer collectTimedBonus(const GameContext& context, int64_t playerId);

}  // namespace server
