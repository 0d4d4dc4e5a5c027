// Storage in one SQLite file and its connections: one per thread that asks, so worker threads
// never share a handle. Writes go through a group commit: the thread of the first write to find
// the writer connection free leads, taking every write waiting and running them in one
// transaction, so one commit (and one WAL append) serves many requests; the writes that arrived
// meanwhile are handed to the first of their threads, which leads the next batch. No thread is
// woken to write and woken again to answer: a leader answers its own request straight after the
// commit. A background thread checkpoints the WAL, so no request pays for copying it back into
// the database; once the WAL is long, a leader starts it over before its batch whenever no reader
// is in the way.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/WakeSignal.h"
#include "storage/Sqlite.h"
#include "storage/Storage.h"

namespace server {

// When a commit reaches the disk: before its requests are answered (full: the WAL is synced at
// every commit, so once per batch), or at the next checkpoint (normal: a power cut may take the
// last commits, a crash of the process takes none).
enum class SqliteSync { full, normal };

class SqliteStorage final : public Storage {
public:
    // Past this size the WAL is started over, and cut back to it when it grew beyond.
    static constexpr int64_t kWalRestartBytes = int64_t{32} << 20;

    // Opens (or creates) the database at `path` in WAL mode and brings its schema up to date.
    explicit SqliteStorage(std::string path, SqliteSync sync = SqliteSync::full,
                           int64_t walRestartBytes = kWalRestartBytes);
    ~SqliteStorage() override;

    Connection& connection() override;
    // Writes run on the writer connection, a batch in one transaction (BEGIN IMMEDIATE), each in
    // a savepoint of its own.
    void write(const std::function<void(Connection&)>& work) override;
    // Without the savepoint, whose journal of page images costs more than a short write itself: a
    // storage failure rolls back the whole transaction, so every write that shared it fails too,
    // and the writes queued behind it run in the next one.
    void writeWithoutSavepoint(const std::function<void(Connection&)>& work) override;
    void read(const std::function<void(Connection&)>& work) override;
    // One process serves a database file.
    bool claimBackgroundWork() override { return true; }

    // How often a long WAL was to be started over, and how often that worked (a reader in the way
    // makes an attempt give up).
    struct WalRestarts {
        int64_t attempted = 0;
        int64_t done = 0;
    };
    WalRestarts walRestarts() const { return {m_walRestartsAttempted.load(), m_walRestartsDone.load()}; }
    StorageFigures figures() const override;

private:
    struct Job {
        Job(const std::function<void(Connection&)>& work, bool inSavepoint) : work(&work), inSavepoint(inSavepoint) {}

        const std::function<void(Connection&)>* work;
        bool inSavepoint;
        std::exception_ptr error;
        bool leads = false;  // woken to lead the next batch rather than because its batch is done
        WakeSignal woken;
        // Whom this job's thread wakes once its batch is done, so the leader wakes only the first
        // two and the others are woken in a tree.
        std::array<Job*, 2> wakes{};
    };

    void submit(const std::function<void(Connection&)>& work, bool inSavepoint);
    // Runs the writes waiting, the calling thread's own first, then hands the writer connection on.
    void lead();
    void commitBatch(const std::vector<Job*>& batch);
    // Runs jobs from the front of `jobs` in one transaction and returns how many it took: all,
    // unless a failure took the transaction down.
    size_t commitJobs(std::span<Job* const> jobs);
    static void runJob(SqliteConnection& writer, const Job& job);
    // Wakes every job of the batch but the leader's own, the first.
    static void wakeFollowers(const std::vector<Job*>& batch);
    static void wakeNext(const Job& job);
    void runCheckpoints();
    void restartLongWal();
    void stopThreads();

    std::string m_path;
    SqliteSync m_sync;
    std::mutex m_connectionsMutex;
    std::unordered_map<std::thread::id, std::unique_ptr<SqliteConnection>> m_connections;

    // Every batch runs on this one connection, so its page cache stays warm: a connection that
    // sees another one's commit drops its whole cache. Only the leader uses it, and what follows.
    std::unique_ptr<SqliteConnection> m_writerConnection;
    int m_walRestartFrames = 0;
    int m_nextWalRestart = 0;  // frames; raised after an attempt a reader was in the way of
    std::chrono::microseconds m_walRestartPatience{};
    std::atomic<int64_t> m_walRestartsAttempted{0};
    std::atomic<int64_t> m_walRestartsDone{0};
    std::atomic<int64_t> m_commits{0};
    std::atomic<int64_t> m_committedWrites{0};
    std::mutex m_checkpointMutex;  // one checkpoint at a time: the background one or a restart
    std::atomic<bool> m_checkpointFresh{false};  // a background checkpoint ended since the last restart attempt
    std::mutex m_queueMutex;
    std::condition_variable m_checkpointWake;
    bool m_checkpointWanted = false;  // a leader asks for a checkpoint before its restart
    std::vector<Job*> m_waiting;
    bool m_leading = false;  // a thread holds the writer connection, or has been woken to
    size_t m_batchSize = 0;  // of the batch written last
    bool m_stopping = false;
    std::thread m_checkpointer;
};

}  // namespace server
