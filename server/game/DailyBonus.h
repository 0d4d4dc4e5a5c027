// The pick-a-cup bonus: once per server day; every consecutive day adds a pick, up to five.
#pragma once

#include <json/value.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "game/Accounts.h"
#include "game/Answer.h"
#include "game/GameContext.h"

namespace server {

inline constexpr int kDailyCups = 15;
inline constexpr int kDailyMaxPicks = 5;

// Whole days since 1970 on the server clock (UTC).
int64_t serverDay(int64_t milliseconds);

struct DailyOffer {
    int64_t streak = 1;             // consecutive days, today included
    std::vector<int64_t> prizes;    // one per pick
    std::vector<int64_t> missed;    // one per cup left unpicked
    int64_t picksTomorrow() const;
};

// Today's offer: the one already made today, or a new one, stored on the account. Nothing
// when today's bonus was collected. Call inside a write transaction.
std::optional<DailyOffer> offerDailyBonus(Connection& connection, const Account& account, int64_t today);

// The daily-bonus members of the log-in answer.
void writeDailyOffer(const std::optional<DailyOffer>& offer, Json::Value& answer);

// Credits the sum of today's prizes once.
Answer collectDailyBonus(const GameContext& context, int64_t playerId);

}  // namespace server
