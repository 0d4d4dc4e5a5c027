// A paid spin: the machine decides the reels, then the bet, the win, experience, level-up bonus,
// tournament standing and the win feed change together in one transaction.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/Answer.h"
#include "game/GameContext.h"

namespace server {

struct SpinRequest {
    int machineId = 0;
    int64_t bet = 0;
    int64_t playerId = 0;
};

// For a player whose log-in token was checked already (or a bot).
Answer playSpin(const GameContext& context, const SpinRequest& request);

// Checks the token first.
Answer playSpin(const GameContext& context, const SpinRequest& request, std::string_view token);

}  // namespace server
