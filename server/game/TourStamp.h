// Tour entries carry the stamp of the write that last changed them, so the kept ranking reads
// only the entries changed since it last looked.
#pragma once

#include <cstdint>

#include "storage/Database.h"

namespace server {

// Inside a write that changes entries of tour `tourId`: the stamp to give them.
int64_t changeStamp(Connection& connection, int64_t tourId);

// Inside a read: every change of tour `tourId` not seen in this snapshot carries a stamp at or
// above the floor.
int64_t changeFloor(Connection& connection, int64_t tourId);

}  // namespace server
