#include "storage/PostgresStorage.h"

#include "storage/ReferenceCheck.h"
#include "storage/Schema.h"

namespace server {
namespace {

// A busy account or tour can lose many races in a row; past this the request fails.
constexpr int kWriteAttempts = 50;

// An answered write must be on disk: a database (or role) set to commit without waiting for its
// flush would lose answered spins and purchases with its host. Any stronger setting (remote_write,
// remote_apply, local) already waits for the local flush and is kept.
std::unique_ptr<PostgresConnection> connectWaitingForFlush(const std::string& url) {
    auto connection = std::make_unique<PostgresConnection>(url);
    bool waits = true;
    {
        auto setting = connection->prepare("SELECT current_setting('synchronous_commit')");
        setting->stepRow();
        waits = setting->text(0) != "off";
    }
    if (!waits) {
        connection->execute("SET synchronous_commit = on");
    }
    return connection;
}

bool isWorthRetrying(const PostgresError& error) {
    // serialization_failure, deadlock_detected, unique_violation (a row inserted meanwhile: run
    // again, the write now sees it).
    return error.sqlState() == "40001" || error.sqlState() == "40P01" || error.sqlState() == "23505";
}

void rollBack(PostgresConnection& connection) {
    try {
        connection.rollBack();
    } catch (const StorageError&) {
        // The connection itself failed; its next use reports it.
    }
}

}  // namespace

PostgresStorage::PostgresStorage(std::string url) : m_url(std::move(url)) {
    write([](Connection& connection) {
        createSchema(connection);
        // The address may hold a password, so the message does not repeat it.
        refuseBrokenReferences(connection, "named by database_url");
    });
}

Connection& PostgresStorage::connection() { return ownConnection(); }

PostgresConnection& PostgresStorage::ownConnection() {
    const std::lock_guard lock(m_connectionsMutex);
    auto& slot = m_connections[std::this_thread::get_id()];
    // A broken link (the database restarted) is replaced at the next request.
    if (!slot || slot->isBroken()) {
        slot.reset();
        slot = connectWaitingForFlush(m_url);
    }
    return *slot;
}

void PostgresStorage::write(const std::function<void(Connection&)>& work) {
    PostgresConnection& own = ownConnection();
    for (int attempt = 1;; ++attempt) {
        own.begin("BEGIN");
        try {
            work(own);
            own.commit();
            ++m_commits;
            return;
        } catch (const PostgresError& error) {
            rollBack(own);
            if (!isWorthRetrying(error) || attempt == kWriteAttempts) {
                throw;
            }
        } catch (...) {
            rollBack(own);
            throw;
        }
    }
}

void PostgresStorage::read(const std::function<void(Connection&)>& work) {
    PostgresConnection& own = ownConnection();
    own.begin("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    try {
        work(own);
        own.commit();
    } catch (...) {
        rollBack(own);
        throw;
    }
}

bool PostgresStorage::claimBackgroundWork() {
    const std::lock_guard lock(m_leaderMutex);
    if (m_leading) {
        // The lock lasts as long as its session: one the database ended (a restart, a broken
        // link) took the lock with it, and another process may hold it now.
        try {
            m_leaderConnection->execute("SELECT 1");
            return true;
        } catch (const StorageError&) {
            m_leading = false;
        }
    }
    if (!m_leaderConnection || m_leaderConnection->isBroken()) {
        m_leaderConnection.reset();
        m_leaderConnection = std::make_unique<PostgresConnection>(m_url);
    }
    auto query = m_leaderConnection->prepare("SELECT pg_try_advisory_lock(?)::int");
    query->bindAll(kBackgroundWorkLock);
    query->stepRow();
    m_leading = query->integer(0) == 1;
    return m_leading;
}

}  // namespace server
