// Crediting a verified receipt: once per receipt, with its package's coins.
#pragma once

#include "game/Answer.h"
#include "game/GameContext.h"
#include "game/Receipts.h"

namespace server {

// Answers the balances after the purchase ("newCredits", "newGems", "newTickets").
Answer creditPurchase(const GameContext& context, int64_t playerId, const Receipt& receipt);

}  // namespace server
