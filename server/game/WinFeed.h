// The ticker of big wins that every client polls.
#pragma once

#include <cstdint>

#include "game/Answer.h"
#include "game/GameContext.h"
#include "storage/Database.h"

namespace server {

// Keeps the newest wins only; the ticker shows one at a time.
inline constexpr int64_t kFeedLength = 1000;
// Wins of at least this many times the bet reach the ticker: the high tier and the big ones,
// so the ticker moves every few minutes even with a handful of players.
inline constexpr int64_t kFeedMultiple = 10;

inline bool isFeedWorthy(int64_t win, int64_t bet) { return win >= kFeedMultiple * bet; }

void recordBigWin(Connection& connection, int64_t playerId, int machineId, int64_t bet, int64_t win,
                  int64_t nowMilliseconds);

// The newest big win with its winner, and how long clients should wait before asking again.
Answer lastWin(const GameContext& context);

}  // namespace server
