#include "storage/Storage.h"

#include "storage/Schema.h"

namespace server {
namespace {

std::unique_ptr<Connection> openConnection(const std::string& path) {
    auto connection = std::make_unique<Connection>(path);
    // NORMAL keeps WAL commits durable across a process crash and loses at most the last
    // transactions on a power cut, at a fraction of FULL's fsync cost.
    connection->execute("PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON; PRAGMA wal_autocheckpoint=0;");
    return connection;
}

void runStatement(Connection& connection, const char* sql) { connection.prepare(sql)->run(); }

}  // namespace

Storage::Storage(std::string path) : m_path(std::move(path)), m_writer(openConnection(m_path)) {
    m_writer->execute("PRAGMA journal_mode=WAL;");
    write([](Connection& connection) { createSchema(connection); });
    m_checkpointer = std::thread([this] {
        Connection& own = connection();
        std::unique_lock lock(m_checkpointMutex);
        while (!m_checkpointWake.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_stopping; })) {
            own.execute("PRAGMA wal_checkpoint(PASSIVE);");
        }
    });
}

Storage::~Storage() {
    {
        const std::lock_guard lock(m_checkpointMutex);
        m_stopping = true;
    }
    m_checkpointWake.notify_all();
    m_checkpointer.join();
}

Connection& Storage::connection() {
    const std::lock_guard lock(m_connectionsMutex);
    auto& slot = m_connections[std::this_thread::get_id()];
    if (!slot) {
        slot = openConnection(m_path);
    }
    return *slot;
}

void Storage::write(const std::function<void(Connection&)>& work) {
    Job job{&work, nullptr};
    std::unique_lock lock(m_queueMutex);
    m_waiting.push_back(&job);
    while (!job.done) {
        if (m_committing) {
            m_committed.wait(lock);
            continue;
        }
        m_committing = true;
        const std::vector<Job*> batch = std::move(m_waiting);
        m_waiting.clear();
        lock.unlock();
        commitBatch(batch);
        lock.lock();
        for (Job* done : batch) {
            done->done = true;
        }
        m_committing = false;
        m_committed.notify_all();
    }
    if (job.error) {
        std::rethrow_exception(job.error);
    }
}

void Storage::read(const std::function<void(Connection&)>& work) {
    Connection& reader = connection();
    runStatement(reader, "BEGIN");
    try {
        work(reader);
    } catch (...) {
        reader.execute("ROLLBACK");
        throw;
    }
    runStatement(reader, "COMMIT");
}

void Storage::commitBatch(const std::vector<Job*>& batch) {
    Connection& writer = *m_writer;
    try {
        runStatement(writer, "BEGIN IMMEDIATE");
    } catch (...) {
        for (Job* job : batch) {
            job->error = std::current_exception();
        }
        return;
    }
    for (Job* job : batch) {
        try {
            runStatement(writer, "SAVEPOINT request");
            (*job->work)(writer);
            runStatement(writer, "RELEASE request");
        } catch (...) {
            job->error = std::current_exception();
            try {
                runStatement(writer, "ROLLBACK TO request");
                runStatement(writer, "RELEASE request");
            } catch (const StorageError&) {
                // The transaction itself is gone; the commit below reports it to every job.
            }
        }
    }
    try {
        runStatement(writer, "COMMIT");
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        try {
            writer.execute("ROLLBACK");
        } catch (const StorageError&) {
            // Already rolled back by SQLite.
        }
        for (Job* job : batch) {
            if (!job->error) {
                job->error = error;
            }
        }
    }
}

}  // namespace server
