// A SQLite file layer for tests that passes everything to the default one and watches the WAL:
// how many writes to it are not yet synced, and how many syncs it had. Installed as the default
// while it lives, so every connection opened meanwhile goes through it.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstdint>

namespace server::test {

class WalSyncWatch {
public:
    WalSyncWatch();
    ~WalSyncWatch();
    WalSyncWatch(const WalSyncWatch&) = delete;
    WalSyncWatch& operator=(const WalSyncWatch&) = delete;

    // Writes to a WAL file since its last sync ended.
    int64_t unsyncedWrites() const { return m_unsynced; }
    int64_t syncs() const { return m_syncs; }

private:
    struct File;
    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags);
    static const sqlite3_io_methods s_methods;

    sqlite3_vfs m_vfs{};
    sqlite3_vfs* m_real = nullptr;
    std::atomic<int64_t> m_unsynced{0};
    std::atomic<int64_t> m_syncs{0};
};

}  // namespace server::test
