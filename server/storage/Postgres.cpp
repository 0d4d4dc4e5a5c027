#include "storage/Postgres.h"

#include <charconv>

namespace server {
namespace {

// Type ids of the built-in types the schema uses.
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;
constexpr Oid kInt8 = 20;
constexpr Oid kNumeric = 1700;
constexpr Oid kText = 25;
constexpr Oid kVarchar = 1043;

// `?` becomes $1, $2 ...; a `?` inside a quoted literal stays.
std::string numberedParameters(std::string_view sql, int& count) {
    std::string out;
    bool quoted = false;
    count = 0;
    for (const char c : sql) {
        // A doubled quote inside a literal flips the flag twice and leaves it as it was. "a = ?
        // AND b = '?'" becomes "a = $1 AND b = '?'" with a count of 1.
        if (c == '\'') {
            quoted = !quoted;
        }
        if (c == '?' && !quoted) {
            out += "$" + std::to_string(++count);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

std::optional<PostgresError> failureOf(PGconn* connection, const PGresult* result, const char* what) {
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        return std::nullopt;
    }
    const char* field = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    std::string state = field ? field : "";
    std::string message = std::string(what) + ": " + (result ? PQresultErrorMessage(result) : PQerrorMessage(connection));
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
        message.pop_back();
    }
    return PostgresError(message, std::move(state));
}

void checkResult(PGconn* connection, PGresult* result, const char* what) {
    std::optional<PostgresError> failure = failureOf(connection, result, what);
    if (failure) {
        PQclear(result);
        throw *failure;
    }
}

PostgresStatement::PostgresStatement(PostgresConnection& connection, std::string name, std::string_view sql)
    : m_connection(connection), m_name(std::move(name)) {
    int count = 0;
    m_sql = numberedParameters(sql, count);
    m_values.resize(static_cast<size_t>(count));
    m_connection.define(m_name, m_sql);
}

PostgresStatement::~PostgresStatement() { PQclear(m_result); }

// The temporary string lives until the inner bind returns, and that one stores a copy.
void PostgresStatement::bind(int index, int64_t value) { bind(index, std::string_view(std::to_string(value))); }

void PostgresStatement::bind(int index, std::string_view value) {
    if (index < 1 || static_cast<size_t>(index) > m_values.size()) {
        throw StorageError("bind: no parameter " + std::to_string(index) + " in " + m_sql);
    }
    m_values[static_cast<size_t>(index - 1)] = std::string(value);
}

std::vector<const char*> PostgresStatement::values() const {
    std::vector<const char*> values;
    values.reserve(m_values.size());
    for (const std::string& value : m_values) {
        values.push_back(value.c_str());
    }
    return values;
}

bool PostgresStatement::step() {
    if (!m_result) {
        const std::vector<const char*> parameters = values();
        PGresult* result = nullptr;
        if (m_connection.isPipelined()) {
            m_connection.send(m_name, parameters);
            result = m_connection.awaitLast();
        } else {
            result = PQexecPrepared(m_connection.handle(), m_name.c_str(), static_cast<int>(parameters.size()),
                                    parameters.data(), nullptr, nullptr, 0);
        }
        checkResult(m_connection.handle(), result, "step");
        m_result = result;
        m_row = -1;
    }
    return ++m_row < PQntuples(m_result);
}

void PostgresStatement::run() {
    if (!m_connection.isPipelined()) {
        Statement::run();
        return;
    }
    m_connection.send(m_name, values());
}

// Rejects a read before the first step, past the last row or beyond the last column, and then a
// NULL, so callers may convert the value at once.
void PostgresStatement::expectValue(int column, const char* name) const {
    if (!m_result || m_row < 0 || m_row >= PQntuples(m_result) || column >= PQnfields(m_result)) {
        throw StorageError(std::string("no column ") + std::to_string(column) + " in " + m_sql);
    }
    if (PQgetisnull(m_result, m_row, column)) {
        throw StorageError(std::string("damaged row: column ") + PQfname(m_result, column) + " holds no " + name);
    }
}

// Numeric is accepted because PostgreSQL sums bigint columns into that type. The whole text must
// parse and fit 64 bits: "12" passes, while "12.5" stops at the point and throws.
int64_t PostgresStatement::integer(int column) const {
    expectValue(column, "integer");
    const Oid type = PQftype(m_result, column);
    const char* value = PQgetvalue(m_result, m_row, column);
    const char* end = value + PQgetlength(m_result, m_row, column);
    int64_t number = 0;
    const auto [stop, error] = std::from_chars(value, end, number);
    if ((type != kInt2 && type != kInt4 && type != kInt8 && type != kNumeric) || error != std::errc() || stop != end) {
        throw StorageError(std::string("damaged row: column ") + PQfname(m_result, column) + " holds no integer");
    }
    return number;
}

std::string PostgresStatement::text(int column) const {
    expectValue(column, "text");
    const Oid type = PQftype(m_result, column);
    if (type != kText && type != kVarchar) {
        throw StorageError(std::string("damaged row: column ") + PQfname(m_result, column) + " holds no text");
    }
    return std::string(PQgetvalue(m_result, m_row, column), static_cast<size_t>(PQgetlength(m_result, m_row, column)));
}

// False also when there is no current row, so false alone does not prove a value is there.
bool PostgresStatement::isNull(int column) const {
    return m_result && m_row >= 0 && m_row < PQntuples(m_result) && PQgetisnull(m_result, m_row, column);
}

// Dropping the result makes the next step execute again. The values become empty strings but keep
// their slots, so parameters must be bound anew before that; PQclear accepts null.
void PostgresStatement::reset() {
    PQclear(m_result);
    m_result = nullptr;
    m_row = -1;
    for (std::string& value : m_values) {
        value.clear();
    }
}

PostgresConnection::PostgresConnection(const std::string& url) : m_connection(PQconnectdb(url.c_str())) {
    if (PQstatus(m_connection) != CONNECTION_OK) {
        std::string message = m_connection ? PQerrorMessage(m_connection) : "out of memory";
        while (!message.empty() && message.back() == '\n') {
            message.pop_back();
        }
        // The destructor does not run when a constructor throws, so the handle is released here,
        // after the message was copied from it.
        PQfinish(m_connection);
        // The address may hold a password, so it is not repeated here.
        throw StorageError("cannot connect to the PostgreSQL database: " + message);
    }
    // Notices ("relation ... already exists, skipping") are not errors and say nothing to an operator.
    PQsetNoticeProcessor(m_connection, [](void*, const char*) {}, nullptr);
}

PostgresConnection::~PostgresConnection() {
    // The base class would destroy the statements only after this body, when their handle is
    // already closed.
    dropStatements();
    PQfinish(m_connection);
}

std::unique_ptr<Statement> PostgresConnection::createStatement(const char* sql) {
    return std::make_unique<PostgresStatement>(*this, "s" + std::to_string(++m_statementCount), sql);
}

void PostgresConnection::execute(const char* sql) {
    if (std::optional<PostgresError> failure = leavePipeline()) {
        throw *failure;
    }
    PGresult* result = PQexec(m_connection, sql);
    checkResult(m_connection, result, "execute");
    PQclear(result);
}

void PostgresConnection::begin(const char* sql) {
    if (PQenterPipelineMode(m_connection) != 1) {
        throw StorageError(std::string("begin: ") + PQerrorMessage(m_connection));
    }
    m_pipelined = true;
    if (PQsendQueryParams(m_connection, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) != 1) {
        const std::string message = PQerrorMessage(m_connection);
        leavePipeline();
        throw StorageError("begin: " + message);
    }
    ++m_owed;
}

void PostgresConnection::commit() {
    if (!m_pipelined) {
        execute("COMMIT");
        return;
    }
    if (PQsendQueryParams(m_connection, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1) {
        ++m_owed;
    }
    if (std::optional<PostgresError> failure = leavePipeline()) {
        throw *failure;
    }
}

void PostgresConnection::rollBack() {
    // Whatever failed is already known to the caller; the server skipped the rest.
    leavePipeline();
    PGresult* result = PQexec(m_connection, "ROLLBACK");
    checkResult(m_connection, result, "rollback");
    PQclear(result);
}

void PostgresConnection::send(const std::string& name, const std::vector<const char*>& values) {
    if (PQsendQueryPrepared(m_connection, name.c_str(), static_cast<int>(values.size()), values.data(), nullptr,
                            nullptr, 0) != 1) {
        throw StorageError(std::string("send: ") + PQerrorMessage(m_connection));
    }
    ++m_owed;
}

PGresult* PostgresConnection::awaitLast() {
    if (PQsendFlushRequest(m_connection) != 1 || PQflush(m_connection) != 0) {
        const std::string message = PQerrorMessage(m_connection);
        leavePipeline();
        throw StorageError("flush: " + message);
    }
    PGresult* last = nullptr;
    if (std::optional<PostgresError> failure = readOwed(&last)) {
        PQclear(last);
        leavePipeline();
        throw *failure;
    }
    return last;
}

void PostgresConnection::define(const std::string& name, const std::string& sql) {
    // Prepared outside the pipeline, so that a failure before it cannot leave the name unprepared
    // for every later use; once per statement and connection.
    const bool pipelined = m_pipelined;
    if (std::optional<PostgresError> failure = leavePipeline()) {
        throw *failure;
    }
    PGresult* result = PQprepare(m_connection, name.c_str(), sql.c_str(), 0, nullptr);
    checkResult(m_connection, result, "prepare");
    PQclear(result);
    if (pipelined && PQenterPipelineMode(m_connection) == 1) {
        m_pipelined = true;
    }
}

std::optional<PostgresError> PostgresConnection::readOwed(PGresult** last) {
    std::optional<PostgresError> failure;
    for (; m_owed > 0; --m_owed) {
        PGresult* result = PQgetResult(m_connection);
        if (!result) {
            failure = failure ? failure : failureOf(m_connection, nullptr, "pipeline");
            break;
        }
        // After a failure the server skips the rest up to the sync.
        if (!failure && PQresultStatus(result) != PGRES_PIPELINE_ABORTED) {
            failure = failureOf(m_connection, result, "pipeline");
        }
        // Each statement's answer ends with an empty one.
        while (PGresult* rest = PQgetResult(m_connection)) {
            PQclear(rest);
        }
        if (last && m_owed == 1 && !failure) {
            *last = result;
        } else {
            PQclear(result);
        }
    }
    m_owed = 0;
    return failure;
}

std::optional<PostgresError> PostgresConnection::leavePipeline() {
    if (!m_pipelined) {
        return std::nullopt;
    }
    std::optional<PostgresError> failure;
    if (PQpipelineSync(m_connection) != 1) {
        failure = failureOf(m_connection, nullptr, "sync");
    } else {
        failure = readOwed(nullptr);
        PGresult* sync = PQgetResult(m_connection);
        if (PQresultStatus(sync) != PGRES_PIPELINE_SYNC && !failure) {
            failure = failureOf(m_connection, nullptr, "sync");
        }
        PQclear(sync);
    }
    m_owed = 0;
    m_pipelined = false;
    // Answers left unread would be taken for the next statement's: such a link is not used again.
    if (PQexitPipelineMode(m_connection) != 1) {
        m_lost = true;
        failure = failure ? failure : failureOf(m_connection, nullptr, "leaving the pipeline");
    }
    return failure;
}

// A failed transaction that still awaits its rollback counts as open too.
bool PostgresConnection::inTransaction() const { return PQtransactionStatus(m_connection) != PQTRANS_IDLE; }

}  // namespace server
