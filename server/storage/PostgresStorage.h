// Storage on a PostgreSQL server that several lanterna-server processes share. Each thread has
// a connection of its own; every write is a transaction of its own (READ COMMITTED), so the
// server commits them side by side and its own group commit batches the flushes. A write locks
// the rows it reads in order to change them (" FOR UPDATE"), so a concurrent write of the same
// account or tour waits and then reads what the first one left; when the server reports a
// deadlock or a key taken meanwhile, the write runs again from the start.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "storage/Postgres.h"
#include "storage/Storage.h"

namespace server {

class PostgresStorage final : public Storage {
public:
    // Connects to `url` and brings the schema up to date; throws StorageError when it cannot.
    explicit PostgresStorage(std::string url);

    Connection& connection() override;
    void write(const std::function<void(Connection&)>& work) override;
    void writeWithoutSavepoint(const std::function<void(Connection&)>& work) override { write(work); }
    void read(const std::function<void(Connection&)>& work) override;
    // An advisory lock held by a connection of its own: whichever process holds it runs the
    // bots, and another takes over when it ends or its connection is lost.
    bool claimBackgroundWork() override;
    // Every write is a transaction of its own.
    StorageFigures figures() const override { return {m_commits.load(), m_commits.load(), -1, 0, 0}; }

    // The key of that advisory lock.
    static constexpr int64_t kBackgroundWorkLock = 8377002;

private:
    PostgresConnection& ownConnection();

    std::string m_url;
    std::mutex m_connectionsMutex;
    std::unordered_map<std::thread::id, std::unique_ptr<PostgresConnection>> m_connections;
    std::mutex m_leaderMutex;
    std::unique_ptr<PostgresConnection> m_leaderConnection;
    bool m_leading = false;
    std::atomic<int64_t> m_commits{0};
};

}  // namespace server
