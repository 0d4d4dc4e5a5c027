// Which of the writer's commits are on disk. Batches are numbered in the order they commit; a
// sync of the WAL covers every commit that ended before it began, so one sync may serve several
// batches, and a batch whose commit a running sync does not cover waits for it and then has one of
// its own (or of a batch behind it). Readers may see a commit once its COMMIT began, so a reader
// waits for every commit begun before it answers.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "storage/Sqlite.h"

namespace server {

class CommitSyncs {
public:
    // At most `syncsAtOnce` syncs run together; the batches behind them wait and share the next.
    explicit CommitSyncs(int syncsAtOnce) : m_syncsAtOnce(syncsAtOnce) {}

    // The writer, in the order of the batches.
    void commitBegins(uint64_t batch) { m_begun = batch; }
    void committed(uint64_t batch) { m_committed = batch; }

    // Returns once `batch` (committed) is on disk. Throws StorageError when a sync failed, this
    // one or any before: what a later sync reports may leave out what the failed one lost.
    void syncThrough(uint64_t batch, const WalFile& wal);
    // Returns once every commit begun by now is on disk; throws as above.
    void awaitBegun();
    // Throws StorageError once a sync failed.
    void refuseIfFailed() const;

private:
    template <typename Condition>
    void await(std::unique_lock<std::mutex>& lock, const Condition& condition);

    const int m_syncsAtOnce;
    std::atomic<uint64_t> m_begun{0};
    std::atomic<uint64_t> m_committed{0};
    std::atomic<uint64_t> m_synced{0};
    std::atomic<bool> m_failed{false};
    std::mutex m_mutex;
    std::condition_variable m_syncEnded;
    int m_running = 0;  // syncs under way
    int m_waiting = 0;  // threads waiting for one to end
};

}  // namespace server
