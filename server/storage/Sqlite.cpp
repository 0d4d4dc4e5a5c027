#include "storage/Sqlite.h"

#include <thread>

namespace server {
namespace {

constexpr int kBusyTimeoutMs = 5000;

// SQLite counts every allocation of every connection under one process-wide mutex, for figures
// nothing here reads; a writer and many readers on threads of their own queue on it.
void stopMemoryStatistics() {
    // SQLite accepts this setting only before it is initialized, so the constructor calls this
    // ahead of opening. The static runs it once per process, even when threads open connections
    // together.
    static const bool stopped = [] { return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK; }();
    static_cast<void>(stopped);
}

[[noreturn]] void fail(sqlite3* db, const char* what) {
    throw StorageError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no connection"));
}

}  // namespace

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : m_db(db) {
    // The explicit length is what cuts off the lock clause that createStatement removed from the
    // view.
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_statement,
                           nullptr) != SQLITE_OK) {
        fail(db, "prepare");
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(m_statement); }

void SqliteStatement::bind(int index, int64_t value) {
    if (sqlite3_bind_int64(m_statement, index, value) != SQLITE_OK) {
        fail(m_db, "bind");
    }
}

void SqliteStatement::bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the caller's buffer need not
    // last until step.
    if (sqlite3_bind_text(m_statement, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
        fail(m_db, "bind");
    }
}

bool SqliteStatement::step() {
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result == SQLITE_DONE) {
        return false;
    }
    fail(m_db, "step");
}

std::string SqliteStatement::sql() const { return sqlite3_sql(m_statement); }

// SQLite would silently convert a value of another type: the text "abc" read as an integer gives
// 0. NULL is refused too, so a nullable column needs isNull first.
void SqliteStatement::expectType(int column, int type, const char* name) const {
    if (sqlite3_column_type(m_statement, column) != type) {
        throw StorageError(std::string("damaged row: column ") + sqlite3_column_name(m_statement, column) +
                           " holds no " + name);
    }
}

int64_t SqliteStatement::integer(int column) const {
    expectType(column, SQLITE_INTEGER, "integer");
    return sqlite3_column_int64(m_statement, column);
}

std::string SqliteStatement::text(int column) const {
    expectType(column, SQLITE_TEXT, "text");
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return data ? std::string(data, static_cast<size_t>(sqlite3_column_bytes(m_statement, column))) : std::string();
}

bool SqliteStatement::isNull(int column) const { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }

void SqliteStatement::reset() {
    // The result is ignored because it only repeats a failure that step has already thrown.
    // Clearing the bindings keeps an old value from slipping into the next use.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

SqliteConnection::SqliteConnection(const std::string& path) {
    stopMemoryStatistics();
    // NOMUTEX drops SQLite's lock per connection, so two threads must not use one connection at
    // the same time.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle, and the destructor does not run when the
        // constructor throws. The message is copied first because closing frees it.
        const std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        throw StorageError("open " + path + ": " + message);
    }
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
}

SqliteConnection::~SqliteConnection() {
    // sqlite3_close refuses to close a connection that still has statements.
    dropStatements();
    sqlite3_close(m_db);
}

std::unique_ptr<Statement> SqliteConnection::createStatement(const char* sql) {
    // SQLite has one writer at a time, so a write already holds every row it reads.
    std::string_view text(sql);
    constexpr std::string_view kLock = " FOR UPDATE";
    if (text.ends_with(kLock)) {
        text.remove_suffix(kLock.size());
    }
    return std::make_unique<SqliteStatement>(m_db, text);
}

void SqliteConnection::execute(const char* sql) {
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail(m_db, "execute");
    }
}

// Autocommit is off only inside a transaction, and SQLite turns it on again when an error makes it
// roll back by itself.
bool SqliteConnection::inTransaction() const { return sqlite3_get_autocommit(m_db) == 0; }

// A connection has one WAL hook, which automatic checkpoints also use, so setting
// wal_autocheckpoint later would end the counting.
void SqliteConnection::trackWalFrames() { sqlite3_wal_hook(m_db, &SqliteConnection::countWalFrames, this); }

int SqliteConnection::countWalFrames(void* self, sqlite3*, const char*, int frames) {
    static_cast<SqliteConnection*>(self)->m_walFrames = frames;
    return SQLITE_OK;
}

int64_t SqliteConnection::pageSize() {
    Query query = prepare("PRAGMA page_size");
    query->stepRow();
    return query->integer(0);
}

bool SqliteConnection::tryRestartWal(std::chrono::microseconds patience) {
    // Readers that began just before the last commit are done within microseconds; one that keeps
    // its snapshot longer makes the attempt give up instead of stalling the writer.
    auto deadline = std::chrono::steady_clock::now() + patience;
    // This replaces the connection's busy timeout and points at a local variable, so the timeout
    // must be set again before returning.
    sqlite3_busy_handler(
        m_db,
        [](void* until, int) {
            std::this_thread::yield();
            return std::chrono::steady_clock::now() < *static_cast<std::chrono::steady_clock::time_point*>(until) ? 1 : 0;
        },
        &deadline);
    const int result = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    if (result == SQLITE_OK) {
        // The hook runs only on commits, so without this the old length would stand until the next
        // one.
        m_walFrames = 0;
    }
    return result == SQLITE_OK;
}

}  // namespace server
