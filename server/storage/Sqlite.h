// The database interface on SQLite, plus what only SQLite has: its WAL.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "storage/Database.h"

namespace server {

class SqliteStatement final : public Statement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement() override;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void bind(int index, int64_t value) override;
    void bind(int index, std::string_view value) override;
    bool step() override;
    int64_t integer(int column) const override;
    std::string text(int column) const override;
    bool isNull(int column) const override;
    void reset() override;

protected:
    std::string sql() const override;

private:
    void expectType(int column, int type, const char* name) const;

    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

class SqliteConnection final : public Connection {
public:
    explicit SqliteConnection(const std::string& path);
    ~SqliteConnection() override;

    void execute(const char* sql) override;
    bool inTransaction() const override;
    Dialect dialect() const override { return Dialect::sqlite; }

    // From now on counts the frames of the WAL after each of this connection's commits.
    void trackWalFrames();
    // Frames in the WAL after this connection's last commit (0 until one commit was tracked).
    int walFrames() const { return m_walFrames; }
    int64_t pageSize();
    // Checkpoints everything and starts the WAL over, waiting at most `patience` for readers of
    // older frames: false when a reader or another checkpoint was in the way.
    bool tryRestartWal(std::chrono::microseconds patience);

protected:
    std::unique_ptr<Statement> createStatement(const char* sql) override;

private:
    static int countWalFrames(void* self, sqlite3* db, const char* name, int frames);

    sqlite3* m_db = nullptr;
    int m_walFrames = 0;
};

}  // namespace server
