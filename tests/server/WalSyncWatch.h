// A SQLite file layer for tests that passes everything to the default one and watches the WAL:
// how many writes to it are not yet synced, and how many syncs it had. It can also hold every
// WAL sync until let go, or fail them. Installed as the default while it lives, so every
// connection opened meanwhile goes through it.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

namespace server::test {

class WalSyncWatch {
public:
    WalSyncWatch();
    ~WalSyncWatch();
    WalSyncWatch(const WalSyncWatch&) = delete;
    WalSyncWatch& operator=(const WalSyncWatch&) = delete;

    // Writes to a WAL file that no sync begun after them has ended yet.
    int64_t unsyncedWrites() const { return m_written - m_synced; }
    int64_t syncs() const { return m_syncs; }
    // The last WAL write: its offset, size and whether a sync has covered it since.
    std::string lastWrite() const;

    // From now on a WAL sync waits until the syncs are let go; holding() is true until then.
    void holdSyncs();
    void letSyncsGo();
    bool holding() const { return m_holding; }
    int heldSyncs() const { return m_held; }  // waiting to be let go
    // While failing, every WAL sync fails, as on a disk that lost the writes.
    void failSyncs(bool failing) { m_failing = failing; }

private:
    struct File;
    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags);
    static const sqlite3_io_methods s_methods;
    void awaitLetGo();

    sqlite3_vfs m_vfs{};
    sqlite3_vfs* m_real = nullptr;
    // Writes are numbered; a sync that ends covers every write numbered before it began. Several
    // connections sync the WAL (the writer at commits, the checkpointer before it copies).
    std::atomic<int64_t> m_written{0};
    std::atomic<int64_t> m_synced{0};
    std::atomic<int64_t> m_syncs{0};
    std::atomic<int64_t> m_lastOffset{-1};
    std::atomic<int> m_lastAmount{0};
    std::atomic<bool> m_holding{false};
    std::atomic<int> m_held{0};
    std::atomic<bool> m_failing{false};
    std::mutex m_holdMutex;
    std::condition_variable m_letGo;
};

}  // namespace server::test
