// Where the game's data lives: an embedded SQLite file, or a PostgreSQL server that several
// lanterna-server processes share.
#pragma once

#include <cstdint>
#include <functional>

#include "storage/Database.h"

namespace server {

// What the storage has done, for the operator's metrics.
struct StorageFigures {
    int64_t commits = 0;          // write transactions committed
    int64_t committedWrites = 0;  // writes they held (a group commit holds several)
    int64_t walBytes = -1;        // SQLite's write-ahead log on disk; -1 where there is none
    int64_t walRestartsAttempted = 0;
    int64_t walRestartsDone = 0;
};

class Storage {
public:
    virtual ~Storage() = default;

    // The calling thread's connection, opened on first use; for reads.
    virtual Connection& connection() = 0;

    // Runs `work` inside a write transaction and returns once it is committed. Its changes are
    // all or nothing: when `work` throws, its changes are rolled back and the exception is thrown
    // here. `work` may run more than once, when the database asks for a retry.
    virtual void write(const std::function<void(Connection&)>& work) = 0;

    // The same for work that refuses before its first change and otherwise throws only when the
    // storage fails; such a failure may take other writes down with it.
    virtual void writeWithoutSavepoint(const std::function<void(Connection&)>& work) = 0;

    // Runs `work` on the calling thread's connection inside a read transaction, so that all of
    // its queries see one snapshot.
    virtual void read(const std::function<void(Connection&)>& work) = 0;

    // True for the one process that runs the background players. Asked before each piece of
    // such work: a process can lose the claim, and another one take it up.
    virtual bool claimBackgroundWork() = 0;

    virtual StorageFigures figures() const = 0;
};

}  // namespace server
