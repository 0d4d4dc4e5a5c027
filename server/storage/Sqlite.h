// Thin RAII layer over SQLite: a connection, its cached prepared statements, and the error
// every failing call turns into.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace server {

class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters are numbered from 1, as in the SQL text.
    Statement& bind(int index, int64_t value);
    Statement& bind(int index, std::string_view value);

    template <typename... Values>
    Statement& bindAll(const Values&... values) {
        int index = 0;
        (bindOne(++index, values), ...);
        return *this;
    }

    // True while a row is available.
    bool step();
    // Steps to the row a query always has (an aggregate, a pragma): none means damage.
    void stepRow();
    // Runs a statement that returns no rows.
    void run();

    // A column of another type than asked for is damage and throws StorageError.
    int64_t integer(int column) const;
    std::string text(int column) const;
    bool isNull(int column) const;

    // Ends the current use: releases the read snapshot and clears the parameters.
    void reset();

private:
    void expectType(int column, int type, const char* name) const;
    void bindOne(int index, int64_t value) { bind(index, value); }
    void bindOne(int index, int value) { bind(index, static_cast<int64_t>(value)); }
    void bindOne(int index, std::string_view value) { bind(index, value); }
    void bindOne(int index, const std::string& value) { bind(index, std::string_view(value)); }
    void bindOne(int index, const char* value) { bind(index, std::string_view(value)); }

    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

// One use of a cached statement; resetting it at the end of the scope keeps no read snapshot
// open between requests.
class Query {
public:
    explicit Query(Statement& statement) : m_statement(statement) {}
    ~Query() { m_statement.reset(); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Statement* operator->() const { return &m_statement; }

private:
    Statement& m_statement;
};

class Connection {
public:
    explicit Connection(const std::string& path);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The cached statement for `sql`, ready to bind. Statements are keyed by the text's
    // address, so callers pass string literals.
    Query prepare(const char* sql);

    // Runs SQL without parameters (schema, pragmas, transaction control).
    void execute(const char* sql);

    int64_t lastInsertId() const;
    int changes() const;
    bool inTransaction() const;

    // From now on counts the frames of the WAL after each of this connection's commits.
    void trackWalFrames();
    // Frames in the WAL after this connection's last commit (0 until one commit was tracked).
    int walFrames() const { return m_walFrames; }
    int64_t pageSize();
    // Checkpoints everything and starts the WAL over, waiting at most `patience` for readers of
    // older frames: false when a reader or another checkpoint was in the way.
    bool tryRestartWal(std::chrono::microseconds patience);

private:
    static int countWalFrames(void* self, sqlite3* db, const char* name, int frames);

    sqlite3* m_db = nullptr;
    int m_walFrames = 0;
    std::unordered_map<const char*, std::unique_ptr<Statement>> m_statements;
};

}  // namespace server
