#include "storage/ReferenceCheck.h"

#include <vector>

namespace server {
namespace {

struct Orphans {
    const char* what;  // "<count> <what>"
    const char* countSql;
};

// Every reference the schema declares; PostgreSQL enforces them, but not a session that turned
// its triggers off or a restore that skipped them, and SQLite not a connection that left them off.
constexpr Orphans kOrphans[] = {
    {"tour entries without their tour",
     "SELECT count(*) FROM tour_entries e WHERE NOT EXISTS (SELECT 1 FROM tours t WHERE t.id = e.tour_id)"},
    {"tour entries without their account",
     "SELECT count(*) FROM tour_entries e WHERE NOT EXISTS (SELECT 1 FROM accounts a WHERE a.id = e.player_id)"},
    {"purchases without their account",
     "SELECT count(*) FROM receipts r WHERE NOT EXISTS (SELECT 1 FROM accounts a WHERE a.id = r.player_id)"},
    {"ticker wins without their account",
     "SELECT count(*) FROM wins w WHERE NOT EXISTS (SELECT 1 FROM accounts a WHERE a.id = w.player_id)"},
};

struct Counter {
    const char* what;
    const char* sql;  // the next number it hands out, then the highest number in use
};

// A new tour takes the newest tour's id plus one; PostgreSQL numbers accounts and wins from a
// sequence of its own (SQLite from the highest row, so it cannot fall behind).
constexpr Counter kTourSequence = {
    "the tour sequence is behind its entries",
    "SELECT COALESCE((SELECT MAX(id) FROM tours), 0) + 1, COALESCE((SELECT MAX(tour_id) FROM tour_entries), 0)"};
constexpr Counter kPostgresSequences[] = {
    {"the account sequence is behind its accounts",
     "SELECT COALESCE(pg_sequence_last_value(pg_get_serial_sequence('accounts', 'id')::regclass), 0) + 1, "
     "COALESCE((SELECT MAX(id) FROM accounts), 0)"},
    {"the ticker win sequence is behind its wins",
     "SELECT COALESCE(pg_sequence_last_value(pg_get_serial_sequence('wins', 'id')::regclass), 0) + 1, "
     "COALESCE((SELECT MAX(id) FROM wins), 0)"},
};

void checkOrphans(Connection& connection, std::vector<std::string>& damage) {
    for (const Orphans& orphans : kOrphans) {
        auto query = connection.prepare(orphans.countSql);
        query->stepRow();
        if (const int64_t count = query->integer(0); count > 0) {
            damage.push_back(std::to_string(count) + " " + orphans.what);
        }
    }
}

void checkCounter(Connection& connection, const Counter& counter, std::vector<std::string>& damage) {
    auto query = connection.prepare(counter.sql);
    query->stepRow();
    const int64_t next = query->integer(0);
    const int64_t highest = query->integer(1);
    if (next <= highest) {
        damage.push_back(std::string(counter.what) + " (next " + std::to_string(next) + ", in use up to " +
                         std::to_string(highest) + ")");
    }
}

}  // namespace

void refuseBrokenReferences(Connection& connection, const std::string& name) {
    std::vector<std::string> damage;
    checkOrphans(connection, damage);
    checkCounter(connection, kTourSequence, damage);
    if (connection.dialect() == Dialect::postgres) {
        for (const Counter& counter : kPostgresSequences) {
            checkCounter(connection, counter, damage);
        }
    }
    if (damage.empty()) {
        return;
    }
    std::string list;
    for (const std::string& item : damage) {
        list += (list.empty() ? "" : "; ") + item;
    }
    throw damagedDatabase(name, list);
}

StorageError damagedDatabase(const std::string& name, const std::string& damage) {
    return StorageError("database " + name + " is damaged (" + damage + "); refusing to serve it");
}

}  // namespace server
