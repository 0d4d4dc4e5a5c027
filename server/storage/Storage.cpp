#include "storage/Storage.h"

#include "storage/Schema.h"

namespace server {
namespace {

std::unique_ptr<Connection> openConnection(const std::string& path) {
    auto connection = std::make_unique<Connection>(path);
    // NORMAL keeps WAL commits durable across a process crash and loses at most the last
    // transactions on a power cut, at a fraction of FULL's fsync cost.
    connection->execute("PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
    return connection;
}

}  // namespace

Storage::Storage(std::string path) : m_path(std::move(path)) {
    Connection& first = connection();
    first.execute("PRAGMA journal_mode=WAL;");
    WriteTransaction transaction(*this);
    createSchema(transaction.connection());
    transaction.commit();
}

Connection& Storage::connection() {
    const std::lock_guard lock(m_connectionsMutex);
    auto& slot = m_connections[std::this_thread::get_id()];
    if (!slot) {
        slot = openConnection(m_path);
    }
    return *slot;
}

WriteTransaction::WriteTransaction(Storage& storage)
    : m_lock(storage.m_writeMutex), m_connection(storage.connection()) {
    m_connection.execute("BEGIN IMMEDIATE");
}

WriteTransaction::~WriteTransaction() {
    if (m_open) {
        try {
            m_connection.execute("ROLLBACK");
        } catch (const StorageError&) {
            // SQLite already rolled back after the error that brought us here.
        }
    }
}

void WriteTransaction::commit() {
    m_connection.execute("COMMIT");
    m_open = false;
}

}  // namespace server
