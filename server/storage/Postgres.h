// The database interface on libpq: statements prepared by name on their connection, values
// exchanged as text.
#pragma once

#include <libpq-fe.h>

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

class PostgresStatement final : public Statement {
public:
    PostgresStatement(PGconn* connection, std::string name, std::string_view sql);
    ~PostgresStatement() override;
    PostgresStatement(const PostgresStatement&) = delete;
    PostgresStatement& operator=(const PostgresStatement&) = delete;

    void bind(int index, int64_t value) override;
    void bind(int index, std::string_view value) override;
    bool step() override;
    int64_t integer(int column) const override;
    std::string text(int column) const override;
    bool isNull(int column) const override;
    void reset() override;

protected:
    std::string sql() const override { return m_sql; }

private:
    void expectValue(int column, const char* name) const;

    PGconn* m_connection;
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

    void execute(const char* sql) override;
    bool inTransaction() const override;
    Dialect dialect() const override { return Dialect::postgres; }
    // The server went away or the link broke: the connection serves nothing any more.
    bool isBroken() const { return PQstatus(m_connection) == CONNECTION_BAD; }

protected:
    std::unique_ptr<Statement> createStatement(const char* sql) override;

private:
    PGconn* m_connection = nullptr;
    int m_statementCount = 0;
};

// Throws PostgresError, and frees `result`, when it is not a success.
void checkResult(PGconn* connection, PGresult* result, const char* what);

}  // namespace server
