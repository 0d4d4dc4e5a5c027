// The database interface on libpq: statements prepared by name on their connection, values
// exchanged as text. Inside a transaction begun with begin() statements are pipelined: one that
// returns nothing is sent without waiting for its answer, and the next one whose rows are read
// (or the commit) takes every answer owed in the same round trip.
#pragma once

#include <libpq-fe.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/Database.h"

namespace server {

// A failure as the server reported it, with its SQLSTATE ("40001" for a serialization failure).
class PostgresError : public StorageError {
public:
    PostgresError(const std::string& message, std::string sqlState)
        : StorageError(message), m_sqlState(std::move(sqlState)) {}
    const std::string& sqlState() const { return m_sqlState; }

private:
    std::string m_sqlState;
};

class PostgresConnection;

class PostgresStatement final : public Statement {
public:
    PostgresStatement(PostgresConnection& connection, std::string name, std::string_view sql);
    ~PostgresStatement() override;
    PostgresStatement(const PostgresStatement&) = delete;
    PostgresStatement& operator=(const PostgresStatement&) = delete;

    void bind(int index, int64_t value) override;
    void bind(int index, std::string_view value) override;
    bool step() override;
    // Inside a pipeline, sent without waiting: a failure is thrown by the next read or the commit.
    void run() override;
    int64_t integer(int column) const override;
    std::string text(int column) const override;
    bool isNull(int column) const override;
    void reset() override;

protected:
    std::string sql() const override { return m_sql; }

private:
    void expectValue(int column, const char* name) const;
    std::vector<const char*> values() const;

    PostgresConnection& m_connection;
    std::string m_name;
    std::string m_sql;  // with $1 ... for the `?`
    std::vector<std::string> m_values;
    PGresult* m_result = nullptr;
    int m_row = -1;
};

class PostgresConnection final : public Connection {
public:
    // `url` as libpq takes it: "postgresql://..." or "host=... dbname=...".
    explicit PostgresConnection(const std::string& url);
    ~PostgresConnection() override;

    // Waits for every answer still owed first.
    void execute(const char* sql) override;
    bool inTransaction() const override;

    // Starts a transaction with `sql` ("BEGIN ...") and pipelines it.
    void begin(const char* sql);
    // Commits: throws the first failure of the transaction's statements or of the commit itself.
    void commit();
    // Rolls back whatever the transaction did, whatever state its pipeline is in.
    void rollBack();

    // For statements: sends a prepared statement; awaitLast() waits for the answers owed and
    // returns the last one's result, for the caller to free.
    bool isPipelined() const { return m_pipelined; }
    void send(const std::string& name, const std::vector<const char*>& values);
    PGresult* awaitLast();
    // Prepares `sql` as `name`, waiting for what a pipeline owes first.
    void define(const std::string& name, const std::string& sql);
    PGconn* handle() const { return m_connection; }
    Dialect dialect() const override { return Dialect::postgres; }
    // The server went away or the link broke: the connection serves nothing any more.
    bool isBroken() const { return m_lost || PQstatus(m_connection) == CONNECTION_BAD; }

protected:
    std::unique_ptr<Statement> createStatement(const char* sql) override;

private:
    // Reads the answers owed, keeping the last one in `last` when given and all succeeded;
    // returns the first failure.
    std::optional<PostgresError> readOwed(PGresult** last);
    // Syncs and leaves the pipeline; returns the first failure among the answers still owed.
    std::optional<PostgresError> leavePipeline();

    PGconn* m_connection = nullptr;
    int m_statementCount = 0;
    bool m_pipelined = false;
    bool m_lost = false;  // out of step with the server
    int m_owed = 0;  // statements sent whose answers are not read yet
};

// Throws PostgresError, and frees `result`, when it is not a success.
void checkResult(PGconn* connection, PGresult* result, const char* what);
// The same failure as a value; nothing for a success. Does not free `result`.
std::optional<PostgresError> failureOf(PGconn* connection, const PGresult* result, const char* what);

}  // namespace server
