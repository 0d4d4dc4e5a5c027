// What the game code works on, whichever database holds the data: connections with cached
// prepared statements, and the error every failing call turns into. SQL is written with `?`
// parameters; a look-up that locks its rows ends in " FOR UPDATE".
#pragma once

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

enum class Dialect { sqlite, postgres };

class Statement {
public:
    virtual ~Statement() = default;

    // Parameters are numbered from 1, in the order of the `?` in the SQL text.
    virtual void bind(int index, int64_t value) = 0;
    virtual void bind(int index, std::string_view value) = 0;

    template <typename... Values>
    Statement& bindAll(const Values&... values) {
        int index = 0;
        (bindOne(++index, values), ...);
        return *this;
    }

    // True while a row is available.
    virtual bool step() = 0;
    // Steps to the row a query always has (an aggregate, a pragma): none means damage.
    void stepRow();
    // Runs a statement that returns no rows.
    virtual void run();

    // A column of another type than asked for, or NULL, is damage and throws StorageError.
    virtual int64_t integer(int column) const = 0;
    virtual std::string text(int column) const = 0;
    virtual bool isNull(int column) const = 0;

    // Ends the current use: releases the read snapshot and clears the parameters.
    virtual void reset() = 0;

protected:
    virtual std::string sql() const = 0;

private:
    void bindOne(int index, int64_t value) { bind(index, value); }
    void bindOne(int index, int value) { bind(index, static_cast<int64_t>(value)); }
    void bindOne(int index, std::string_view value) { bind(index, value); }
    void bindOne(int index, const std::string& value) { bind(index, std::string_view(value)); }
    void bindOne(int index, const char* value) { bind(index, std::string_view(value)); }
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
    virtual ~Connection() = default;
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The cached statement for `sql`, ready to bind. Statements are keyed by the text's
    // address, so callers pass string literals.
    Query prepare(const char* sql);

    // Runs SQL without parameters (schema, transaction control).
    virtual void execute(const char* sql) = 0;
    virtual bool inTransaction() const = 0;
    virtual Dialect dialect() const = 0;

protected:
    virtual std::unique_ptr<Statement> createStatement(const char* sql) = 0;
    // Implementations call this before closing their handle.
    void dropStatements() { m_statements.clear(); }

private:
    std::unordered_map<const char*, std::unique_ptr<Statement>> m_statements;
};

}  // namespace server
