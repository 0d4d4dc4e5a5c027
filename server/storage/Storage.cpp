/*
 * Gives each calling thread its own connection for reads and sends all writes through one writer
 * thread. A write queues a job and blocks; the writer takes every job waiting, runs them in one
 * transaction and then releases their callers, so one commit serves many. Another thread
 * checkpoints the WAL at short intervals. The queue and the stop flag share one mutex.
 */
#include "storage/Storage.h"

#include "storage/Schema.h"

namespace server {
namespace {

// foreign_keys holds per connection, so each new one must set it. With automatic checkpoints off,
// commits leave that work to runCheckpoints.
std::unique_ptr<Connection> openConnection(const std::string& path) {
    auto connection = std::make_unique<Connection>(path);
    // NORMAL keeps WAL commits durable across a process crash and loses at most the last
    // transactions on a power cut, at a fraction of FULL's fsync cost.
    connection->execute("PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON; PRAGMA wal_autocheckpoint=0;");
    return connection;
}

void runStatement(Connection& connection, const char* sql) { connection.prepare(sql)->run(); }

}  // namespace

Storage::Storage(std::string path)
    : m_path(std::move(path)), m_writerConnection(openConnection(m_path)) {
    m_writerConnection->execute("PRAGMA journal_mode=WAL;");
    m_writer = std::thread([this] { runWriter(); });
    m_checkpointer = std::thread([this] { runCheckpoints(); });
    // The schema goes through write, so the writer thread must already be running. If it fails,
    // the destructor will not run, and destroying a joinable thread would end the process.
    try {
        write([](Connection& connection) { createSchema(connection); });
    } catch (...) {
        stopThreads();
        throw;
    }
}

Storage::~Storage() { stopThreads(); }

void Storage::stopThreads() {
    {
        // Setting the flag under the mutex keeps a thread from missing the wake-up between its
        // check and its wait.
        const std::lock_guard lock(m_queueMutex);
        m_stopping = true;
    }
    m_jobsWaiting.notify_all();
    m_stopWake.notify_all();
    m_writer.join();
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
    // The job lives on this stack, and the queue holds only its address, so this call must not
    // return before done is released. Work must not call write itself: the writer thread would
    // wait for itself.
    Job job{&work, nullptr};
    {
        const std::lock_guard lock(m_queueMutex);
        m_waiting.push_back(&job);
    }
    m_jobsWaiting.notify_one();
    job.done.acquire();
    if (job.error) {
        std::rethrow_exception(job.error);
    }
}

void Storage::runWriter() {
    std::unique_lock lock(m_queueMutex);
    while (true) {
        m_jobsWaiting.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
        // Testing the queue rather than the flag lets writes already queued finish before the
        // thread stops.
        if (m_waiting.empty()) {
            return;
        }
        const std::vector<Job*> batch = std::move(m_waiting);
        m_waiting.clear();
        lock.unlock();
        commitBatch(batch);
        for (Job* job : batch) {
            // After the release the caller may destroy the job, so its error is set before and
            // nothing touches it afterwards.
            job->done.release();
        }
        lock.lock();
    }
}

void Storage::runCheckpoints() {
    Connection& own = connection();
    std::unique_lock lock(m_queueMutex);
    // The wait returns false when 20 ms pass without a stop. The mutex is free during the
    // checkpoint, so writes can still queue.
    while (!m_stopWake.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_stopping; })) {
        lock.unlock();
        own.execute("PRAGMA wal_checkpoint(PASSIVE);");
        lock.lock();
    }
}

void Storage::read(const std::function<void(Connection&)>& work) {
    Connection& reader = connection();
    // One transaction gives every query in the work the same snapshot, even while the writer
    // commits.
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
    Connection& writer = *m_writerConnection;
    try {
        // IMMEDIATE takes the write lock up front, so a failure to get it shows before any job has
        // run.
        runStatement(writer, "BEGIN IMMEDIATE");
    } catch (...) {
        for (Job* job : batch) {
            job->error = std::current_exception();
        }
        return;
    }
    for (Job* job : batch) {
        try {
            // The savepoint lets a job fail alone: if the second of three throws, its changes are
            // undone and the other two can still commit.
            runStatement(writer, "SAVEPOINT request");
            (*job->work)(writer);
            runStatement(writer, "RELEASE request");
        } catch (...) {
            job->error = std::current_exception();
            try {
                // ROLLBACK TO undoes the changes but keeps the savepoint open; RELEASE removes it.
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
            // A job that failed earlier keeps its own error; the others get the commit's, since
            // their changes were not kept.
            if (!job->error) {
                job->error = error;
            }
        }
    }
}

}  // namespace server
