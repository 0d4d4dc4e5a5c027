#include "storage/CommitSyncs.h"

namespace server {

void CommitSyncs::refuseIfFailed() const {
    if (m_failed) {
        throw StorageError("a sync of the WAL failed before: what is on disk is unknown, so nothing more is answered");
    }
}

template <typename Condition>
void CommitSyncs::await(std::unique_lock<std::mutex>& lock, const Condition& condition) {
    ++m_waiting;
    m_syncEnded.wait(lock, condition);
    --m_waiting;
}

void CommitSyncs::syncThrough(uint64_t batch, const WalFile& wal) {
    std::unique_lock lock(m_mutex);
    while (m_synced < batch && !m_failed) {
        if (m_running >= m_syncsAtOnce) {
            await(lock, [&] { return m_running < m_syncsAtOnce || m_synced >= batch || m_failed; });
            continue;
        }
        ++m_running;
        const uint64_t covers = m_committed;
        lock.unlock();
        std::exception_ptr error;
        try {
            wal.sync();
        } catch (const StorageError&) {
            error = std::current_exception();
        }
        lock.lock();
        --m_running;
        if (error) {
            m_failed = true;
        } else if (m_synced < covers) {
            m_synced = covers;
        }
        if (m_waiting > 0) {
            m_syncEnded.notify_all();
        }
        if (error) {
            std::rethrow_exception(error);
        }
    }
    refuseIfFailed();
}

void CommitSyncs::awaitBegun() {
    const uint64_t seen = m_begun;
    if (m_synced < seen && !m_failed) {
        std::unique_lock lock(m_mutex);
        await(lock, [&] { return m_synced >= seen || m_failed; });
    }
    refuseIfFailed();
}

}  // namespace server
