/*
 * Brings a database to the current table layout, whether it is empty or was made with an older
 * one. Existing tables pass through CREATE TABLE IF NOT EXISTS unchanged, so a column added to
 * that text reaches new databases only; an older tour_entries gets its stamp column in a step of
 * its own. The index over the stamp comes last, once the column is sure to exist.
 */
#include "storage/Schema.h"

namespace server {

void createSchema(Connection& connection) {
    // accounts and tours come before the tables that reference them, since PostgreSQL rejects a
    // reference to a missing table. UNIQUE lets many rows hold NULL, so accounts without a
    // device_id or facebook_key do not collide.
    connection.execute(R"sql(
CREATE TABLE IF NOT EXISTS accounts(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    device_id TEXT UNIQUE,           -- guest accounts
    facebook_key TEXT UNIQUE,        -- SHA-256 of the access token, never the token itself
    token_hash TEXT NOT NULL,        -- SHA-256 of the current log-in token
    name TEXT NOT NULL,
    avatar TEXT NOT NULL DEFAULT '',
    device_type INTEGER NOT NULL DEFAULT 1,
    is_bot INTEGER NOT NULL DEFAULT 0,
    credits INTEGER NOT NULL,
    gems INTEGER NOT NULL,
    tickets INTEGER NOT NULL DEFAULT 0,
    level INTEGER NOT NULL DEFAULT 1,
    experience INTEGER NOT NULL DEFAULT 0,
    total_spins INTEGER NOT NULL DEFAULT 0,
    bonus_due_at INTEGER NOT NULL,   -- server milliseconds when the timed bonus falls due
    daily_streak INTEGER NOT NULL DEFAULT 0,
    daily_collected_day INTEGER NOT NULL DEFAULT -1,
    daily_offer_day INTEGER NOT NULL DEFAULT -1,
    daily_offer TEXT NOT NULL DEFAULT '',
    created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS tours(
    id INTEGER PRIMARY KEY,
    start_at INTEGER NOT NULL,       -- server seconds
    end_at INTEGER NOT NULL,
    frozen_end_at INTEGER NOT NULL,
    pool_base INTEGER NOT NULL,
    settled INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS tour_entries(
    tour_id INTEGER NOT NULL REFERENCES tours(id),
    player_id INTEGER NOT NULL REFERENCES accounts(id),
    win INTEGER NOT NULL DEFAULT 0,
    bets INTEGER NOT NULL DEFAULT 0,
    bonus INTEGER NOT NULL DEFAULT 0,
    changed INTEGER NOT NULL DEFAULT 0,  -- stamp of the write that changed the entry last
    PRIMARY KEY(tour_id, player_id)
);
CREATE TABLE IF NOT EXISTS wins(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    player_id INTEGER NOT NULL REFERENCES accounts(id),
    machine_id INTEGER NOT NULL,
    bet INTEGER NOT NULL,
    win INTEGER NOT NULL,
    at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS receipts(
    store TEXT NOT NULL,
    receipt_id TEXT NOT NULL,
    player_id INTEGER NOT NULL REFERENCES accounts(id),
    product_id TEXT NOT NULL,
    at INTEGER NOT NULL,
    PRIMARY KEY(store, receipt_id)
);
)sql");
    // Databases from before the kept ranking: the stamp instead of the ranking index.
    const bool stamped = [&connection] {
        // count(*) yields a row even when nothing matches: 1 with the column, 0 without.
        auto column = connection.prepare("SELECT count(*) FROM pragma_table_info('tour_entries') WHERE name = 'changed'");
        column->stepRow();
        return column->integer(0) > 0;
    }();
    // Tables created just above already have the column, and adding it twice would fail. Rows
    // already there take the default 0, which NOT NULL needs.
    if (!stamped) {
        connection.execute("ALTER TABLE tour_entries ADD COLUMN changed INTEGER NOT NULL DEFAULT 0");
    }
    // With tour_id first, the index can find one tour's entries by their stamp.
    connection.execute(R"sql(
DROP INDEX IF EXISTS tour_ranking;
CREATE INDEX IF NOT EXISTS tour_changes ON tour_entries(tour_id, changed);
)sql");
}

}  // namespace server
