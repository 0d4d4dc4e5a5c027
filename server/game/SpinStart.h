// What a spin reads before its first change: the newest tour, and the player's account with its
// standing in that tour.
#pragma once

#include <cstdint>
#include <optional>

#include "game/Accounts.h"
#include "game/Tournament.h"

namespace server {

struct SpinStart {
    std::optional<Tour> tour;
    std::optional<SpinFigures> account;  // nothing for an unknown player
};

// Inside a write. The tour stays locked against its settlement and the account against other
// writes until the write ends, taken in the order the settlement takes them (tour, then
// accounts); both are read once their locks are held, so neither can be out of date.
SpinStart startSpin(Connection& connection, int64_t playerId);

}  // namespace server
