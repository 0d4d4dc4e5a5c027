#include "ServerRecords.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace {

using Database = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;
using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

Database openReadOnly(const std::string& path) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    Database db(raw, sqlite3_close);
    if (opened != SQLITE_OK) {
        throw std::runtime_error("cannot open " + path);
    }
    return db;
}

Statement prepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(db));
    }
    return Statement(raw, sqlite3_finalize);
}

}  // namespace

AccountRecord ServerRecords::account(int64_t playerId) const {
    const Database db = openReadOnly(m_path);
    const Statement query = prepare(
        db.get(), "SELECT credits, gems, tickets, level, experience, total_spins, name FROM accounts WHERE id = ?");
    sqlite3_bind_int64(query.get(), 1, playerId);
    if (sqlite3_step(query.get()) != SQLITE_ROW) {
        throw std::runtime_error("no account " + std::to_string(playerId));
    }
    AccountRecord record;
    record.credits = sqlite3_column_int64(query.get(), 0);
    record.gems = sqlite3_column_int64(query.get(), 1);
    record.tickets = sqlite3_column_int64(query.get(), 2);
    record.level = sqlite3_column_int(query.get(), 3);
    record.experience = sqlite3_column_int64(query.get(), 4);
    record.totalSpins = sqlite3_column_int64(query.get(), 5);
    record.name = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 6));
    return record;
}

int64_t ServerRecords::integer(const std::string& sql) const {
    const Database db = openReadOnly(m_path);
    const Statement query = prepare(db.get(), sql);
    if (sqlite3_step(query.get()) != SQLITE_ROW) {
        throw std::runtime_error("no row for " + sql);
    }
    return sqlite3_column_int64(query.get(), 0);
}
