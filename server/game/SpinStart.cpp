#include "game/SpinStart.h"

namespace server {
namespace {

// The newest tour and the account in one row, whichever of them exists; on PostgreSQL also
// whether the tour read is the one locked (a tour opened between the lock and the look is
// locked here if its settlement does not hold it).
constexpr const char* kSqliteLook =
    "SELECT t.id, t.start_at, t.end_at, t.frozen_end_at, t.pool_base, t.settled, a.id, a.token_hash, a.credits, a.level, "
    "a.experience, (SELECT win FROM tour_entries WHERE tour_id = t.id AND player_id = a.id) "
    "FROM (SELECT 1) one LEFT JOIN tours t ON t.id = (SELECT MAX(id) FROM tours) LEFT JOIN accounts a ON a.id = ?";
constexpr const char* kPostgresLook =
    "SELECT t.id, t.start_at, t.end_at, t.frozen_end_at, t.pool_base, t.settled, a.id, a.token_hash, a.credits, a.level, "
    "a.experience, (SELECT win FROM tour_entries WHERE tour_id = t.id AND player_id = a.id), "
    "pg_try_advisory_xact_lock_shared(?::integer, t.id::integer)::int "
    "FROM (SELECT 1) one "
    "LEFT JOIN (SELECT id, start_at, end_at, frozen_end_at, pool_base, settled FROM tours ORDER BY id DESC LIMIT 1) t "
    "ON 1 = 1 LEFT JOIN accounts a ON a.id = ?";

SpinStart readStart(Statement& look) {
    look.stepRow();
    SpinStart start;
    if (!look.isNull(0)) {
        start.tour = Tour{look.integer(0), look.integer(1), look.integer(2),
                          look.integer(3), look.integer(4), look.integer(5) != 0};
    }
    if (!look.isNull(6)) {
        start.account = SpinFigures{look.text(7), look.integer(8), static_cast<int>(look.integer(9)), look.integer(10),
                                    look.isNull(11) ? std::nullopt : std::optional<int64_t>(look.integer(11))};
    }
    return start;
}

// Shared, so that the settlement of the newest tour waits for this write.
void lockNewestTour(Connection& connection) {
    auto lock = connection.prepare(
        "SELECT pg_advisory_xact_lock_shared(?::integer, id::integer)::text "
        "FROM (SELECT id FROM tours ORDER BY id DESC LIMIT 1) newest");
    lock->bindAll(kTourLockSpace);
    lock->run();
}

}  // namespace

SpinStart startSpin(Connection& connection, int64_t playerId) {
    // SQLite has one writer at a time, which holds everything.
    if (connection.dialect() != Dialect::postgres) {
        auto look = connection.prepare(kSqliteLook);
        look->bindAll(playerId);
        return readStart(*look.operator->());
    }
    // The locks are sent without waiting: their answers come with the look's, in one round trip.
    lockNewestTour(connection);
    {
        auto lock = connection.prepare("SELECT id FROM accounts WHERE id = ? FOR UPDATE");
        lock->bindAll(playerId);
        lock->run();
    }
    // A tour may have opened while the account was waited for. Its lock is taken in a statement of
    // its own, before the look: the look's snapshot is taken as it starts, so a lock it took itself
    // would come after it, and a settlement that ended in between would be missed.
    lockNewestTour(connection);
    while (true) {
        auto look = connection.prepare(kPostgresLook);
        look->bindAll(kTourLockSpace, playerId);
        SpinStart start = readStart(*look.operator->());
        if (!start.tour || look->integer(12) == 1) {
            return start;
        }
        // A tour opened meanwhile and is being settled already: wait for it and look again. The
        // account is held by then; a settlement that wants it too is a deadlock, and the write
        // runs again from the start.
        lockTour(connection, start.tour->id, true);
    }
}

}  // namespace server
