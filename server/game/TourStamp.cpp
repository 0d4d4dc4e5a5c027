#include "game/TourStamp.h"

namespace server {
namespace {

// One writer commits at a time, so one past the highest stamp of the tour orders every change.
int64_t nextStamp(Connection& connection, int64_t tourId) {
    auto query = connection.prepare("SELECT COALESCE(MAX(changed), 0) + 1 FROM tour_entries WHERE tour_id = ?");
    query->bindAll(tourId);
    query->stepRow();
    return query->integer(0);
}

}  // namespace

int64_t changeStamp(Connection& connection, int64_t tourId) { return nextStamp(connection, tourId); }

int64_t changeFloor(Connection& connection, int64_t tourId) { return nextStamp(connection, tourId); }

}  // namespace server
