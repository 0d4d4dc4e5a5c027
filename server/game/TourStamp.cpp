#include "game/TourStamp.h"

namespace server {
namespace {

// With one writer at a time (SQLite), one past the highest stamp of the tour orders every change.
int64_t nextStamp(Connection& connection, int64_t tourId) {
    auto query = connection.prepare("SELECT COALESCE(MAX(changed), 0) + 1 FROM tour_entries WHERE tour_id = ?");
    query->bindAll(tourId);
    query->stepRow();
    return query->integer(0);
}

int64_t single(Connection& connection, const char* sql) {
    auto query = connection.prepare(sql);
    query->stepRow();
    return query->integer(0);
}

}  // namespace

// PostgreSQL commits concurrently and not in the order of any counter, so a change carries its
// transaction id and a reader's floor is the oldest transaction its snapshot may not yet see.
int64_t changeStamp(Connection& connection, int64_t tourId) {
    return connection.dialect() == Dialect::postgres ? single(connection, "SELECT pg_current_xact_id()::text::bigint")
                                                     : nextStamp(connection, tourId);
}

int64_t changeFloor(Connection& connection, int64_t tourId) {
    return connection.dialect() == Dialect::postgres
               ? single(connection, "SELECT pg_snapshot_xmin(pg_current_snapshot())::text::bigint")
               : nextStamp(connection, tourId);
}

}  // namespace server
