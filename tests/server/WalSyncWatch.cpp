#include "WalSyncWatch.h"

#include <chrono>
#include <cstring>
#include <string_view>
#include <thread>

namespace server::test {

struct WalSyncWatch::File {
    sqlite3_file base;
    WalSyncWatch* watch;
    bool wal;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

// Each method passes on to the real file, which lives right behind the watching one.
#define REAL(file) (reinterpret_cast<WalSyncWatch::File*>(file)->real())
const sqlite3_io_methods WalSyncWatch::s_methods = {
    3,
    [](sqlite3_file* f) { return REAL(f)->pMethods->xClose(REAL(f)); },
    [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
        return REAL(f)->pMethods->xRead(REAL(f), data, amount, offset);
    },
    [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        auto* self = reinterpret_cast<WalSyncWatch::File*>(f);
        if (self->wal) {
            ++self->watch->m_written;
            self->watch->m_lastOffset = offset;
            self->watch->m_lastAmount = amount;
        }
        return REAL(f)->pMethods->xWrite(REAL(f), data, amount, offset);
    },
    [](sqlite3_file* f, sqlite3_int64 size) { return REAL(f)->pMethods->xTruncate(REAL(f), size); },
    [](sqlite3_file* f, int flags) {
        auto* self = reinterpret_cast<WalSyncWatch::File*>(f);
        if (!self->wal) {
            return REAL(f)->pMethods->xSync(REAL(f), flags);
        }
        self->watch->awaitLetGo();
        if (self->watch->m_failing) {
            return SQLITE_IOERR_FSYNC;
        }
        // Only the writes made before the sync began are synced by it.
        const int64_t before = self->watch->m_written;
        // A slow disk: an answer sent before the sync ends would reach the client first.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const int result = REAL(f)->pMethods->xSync(REAL(f), flags);
        if (result == SQLITE_OK) {
            int64_t synced = self->watch->m_synced;
            while (synced < before && !self->watch->m_synced.compare_exchange_weak(synced, before)) {
            }
            ++self->watch->m_syncs;
        }
        return result;
    },
    [](sqlite3_file* f, sqlite3_int64* size) { return REAL(f)->pMethods->xFileSize(REAL(f), size); },
    [](sqlite3_file* f, int lock) { return REAL(f)->pMethods->xLock(REAL(f), lock); },
    [](sqlite3_file* f, int lock) { return REAL(f)->pMethods->xUnlock(REAL(f), lock); },
    [](sqlite3_file* f, int* out) { return REAL(f)->pMethods->xCheckReservedLock(REAL(f), out); },
    [](sqlite3_file* f, int op, void* arg) { return REAL(f)->pMethods->xFileControl(REAL(f), op, arg); },
    [](sqlite3_file* f) { return REAL(f)->pMethods->xSectorSize(REAL(f)); },
    [](sqlite3_file* f) { return REAL(f)->pMethods->xDeviceCharacteristics(REAL(f)); },
    [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return REAL(f)->pMethods->xShmMap(REAL(f), region, size, extend, out);
    },
    [](sqlite3_file* f, int offset, int n, int flags) { return REAL(f)->pMethods->xShmLock(REAL(f), offset, n, flags); },
    [](sqlite3_file* f) { REAL(f)->pMethods->xShmBarrier(REAL(f)); },
    [](sqlite3_file* f, int deleteFlag) { return REAL(f)->pMethods->xShmUnmap(REAL(f), deleteFlag); },
    [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
        return REAL(f)->pMethods->xFetch(REAL(f), offset, amount, out);
    },
    [](sqlite3_file* f, sqlite3_int64 offset, void* page) { return REAL(f)->pMethods->xUnfetch(REAL(f), offset, page); },
};
#undef REAL

int WalSyncWatch::open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* watch = static_cast<WalSyncWatch*>(vfs->pAppData);
    auto* self = reinterpret_cast<File*>(file);
    std::memset(self, 0, sizeof(File));
    const int result = watch->m_real->xOpen(watch->m_real, name, self->real(), flags, outFlags);
    if (result != SQLITE_OK) {
        return result;
    }
    self->watch = watch;
    self->wal = (flags & SQLITE_OPEN_WAL) != 0;
    self->base.pMethods = &s_methods;
    return SQLITE_OK;
}

std::string WalSyncWatch::lastWrite() const {
    return std::to_string(m_lastAmount.load()) + " bytes at " + std::to_string(m_lastOffset.load()) + ", " +
           std::to_string(unsyncedWrites()) + " writes unsynced, " + std::to_string(m_syncs.load()) + " syncs";
}

void WalSyncWatch::holdSyncs() {
    const std::lock_guard lock(m_holdMutex);
    m_holding = true;
}

void WalSyncWatch::letSyncsGo() {
    {
        const std::lock_guard lock(m_holdMutex);
        m_holding = false;
    }
    m_letGo.notify_all();
}

void WalSyncWatch::awaitLetGo() {
    std::unique_lock lock(m_holdMutex);
    ++m_held;
    m_letGo.wait(lock, [this] { return !m_holding; });
    --m_held;
}

WalSyncWatch::WalSyncWatch() : m_real(sqlite3_vfs_find(nullptr)) {
    m_vfs = *m_real;
    m_vfs.zName = "lanterna-wal-sync-watch";
    m_vfs.szOsFile = static_cast<int>(sizeof(File)) + m_real->szOsFile;
    m_vfs.pAppData = this;
    m_vfs.xOpen = &WalSyncWatch::open;
    m_vfs.pNext = nullptr;
    sqlite3_vfs_register(&m_vfs, 1);
}

WalSyncWatch::~WalSyncWatch() {
    sqlite3_vfs_unregister(&m_vfs);
    sqlite3_vfs_register(m_real, 1);
}

}  // namespace server::test
