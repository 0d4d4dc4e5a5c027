// The rolling tournament: a tour runs for tour_length seconds, ranked by what its players win,
// then stays frozen for tour_frozen seconds while its top three are paid; then the next begins.
#pragma once

#include <cstdint>
#include <optional>

#include "core/Settings.h"
#include "game/Answer.h"
#include "game/GameContext.h"
#include "storage/Database.h"

namespace server {

struct Tour {
    int64_t id = 0;
    int64_t startAt = 0;  // server seconds
    int64_t endAt = 0;
    int64_t frozenEndAt = 0;
    int64_t poolBase = 0;
    bool settled = false;

    bool isRunning(int64_t nowSeconds) const { return nowSeconds < endAt; }
};

// Shares of the prize pool for places 1, 2 and 3, in percent.
inline constexpr int64_t kPrizeShares[3] = {50, 30, 20};
// Each bet adds this fraction of itself to the prize pool.
inline constexpr int64_t kPoolShareDivisor = 50;

// The newest tour, if there is one yet.
std::optional<Tour> latestTour(Connection& connection);

// On PostgreSQL a spin that counts in a tour holds the tour's lock shared and its settlement holds it
// alone, so the settlement waits for the spins under way and the spins after it see it paid. The
// key space of those locks; a tour's id is the other half of its key.
inline constexpr int64_t kTourLockSpace = 8377003;
// Takes tour `tourId`'s lock until the write ends; nothing on SQLite, whose one writer holds
// everything.
void lockTour(Connection& connection, int64_t tourId, bool shared);

// True when there is no tour yet, or the newest is due to be paid or followed.
bool isTourDue(const std::optional<Tour>& tour, int64_t nowSeconds);

// Brings the tournament up to `nowSeconds`: pays the top three of a tour whose run is over and
// opens the next tour once its pause is over. Returns the current tour. Call inside a write
// transaction.
Tour rollTournament(Connection& connection, const Settings& settings, int64_t nowSeconds);

// The current tour, rolled first in a write of its own when it is due to be paid or followed,
// so that no other write waits for the tour while it holds an account (or the other way round).
Tour currentTour(const GameContext& context, int64_t nowSeconds);

// Counts a spin of a running, unpaid tour towards the player's standing; `storedWin` is the win of
// the player's entry in `tour` as read under the account's lock, nothing without an entry. Returns
// the player's tournament win now (0 when the tour is not running).
int64_t recordTournamentSpin(Connection& connection, const Tour& tour, int64_t nowSeconds, int64_t playerId,
                             int64_t bet, int64_t win, std::optional<int64_t> storedWin);

// The standings as the client shows them: leaders, the five around the player, pool, clock.
Answer rankInfo(const GameContext& context, int64_t playerId);
// The same for a known or unknown player, without asking whether the player exists.
Answer standingsOf(const GameContext& context, int64_t playerId);
// The standings for no player in particular: leaders, pool, clock, the number of players.
Answer currentStandings(const GameContext& context);

}  // namespace server
