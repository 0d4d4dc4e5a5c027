// The database file and its connections: one per thread that asks, so worker threads never
// share a handle, and one in-process write lock so writers queue instead of polling SQLite's
// busy handler.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "storage/Sqlite.h"

namespace server {

class Storage {
public:
    // Opens (or creates) the database at `path` in WAL mode and brings its schema up to date.
    explicit Storage(std::string path);

    // The calling thread's connection, opened on first use.
    Connection& connection();

private:
    friend class WriteTransaction;

    std::string m_path;
    std::mutex m_connectionsMutex;
    std::unordered_map<std::thread::id, std::unique_ptr<Connection>> m_connections;
    std::mutex m_writeMutex;
};

// BEGIN IMMEDIATE ... COMMIT on the calling thread's connection; rolls back unless committed.
class WriteTransaction {
public:
    explicit WriteTransaction(Storage& storage);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    Connection& connection() const { return m_connection; }
    void commit();

private:
    std::unique_lock<std::mutex> m_lock;
    Connection& m_connection;
    bool m_open = true;
};

}  // namespace server
