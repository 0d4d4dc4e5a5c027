#include "storage/SqliteStorage.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "storage/ReferenceCheck.h"
#include "storage/Schema.h"

namespace server {
namespace {

std::unique_ptr<SqliteConnection> openConnection(const std::string& path, SqliteSync sync) {
    auto connection = std::make_unique<SqliteConnection>(path);
    connection->execute(sync == SqliteSync::full ? "PRAGMA synchronous=FULL;" : "PRAGMA synchronous=NORMAL;");
    connection->execute("PRAGMA foreign_keys=ON; PRAGMA wal_autocheckpoint=0;");
    return connection;
}

// How long a restart waits for readers that began before the last commit: a moment at first, and
// twice as long after each attempt they were in the way of, so the WAL stays bounded even when
// readers are often descheduled inside their snapshots.
constexpr std::chrono::microseconds kFirstWalRestartPatience{250};
constexpr std::chrono::microseconds kLongestWalRestartPatience{16'000};

// About as long as a small batch takes to commit: behind one, the first writes waiting, the next
// leader and the first to follow it, wait without giving up their processor, so that the writer
// connection does not stand idle while a thread wakes and a small batch is answered without a
// wake-up. Behind a larger batch, under load, every waiting write sleeps, since a spinning thread
// would take a processor the others need; so do the writes behind the first two, and a batch
// that takes longer (a restart of the WAL) puts its spinners to sleep too.
constexpr std::chrono::microseconds kFrontWaitSpin{250};
constexpr size_t kSpinningWaiters = 2;
constexpr size_t kLargestBatchToSpinFor = 4;

void runStatement(Connection& connection, const char* sql) { connection.prepare(sql)->run(); }

// A damaged file answers garbage or fails at random later, so it is not served at all.
void refuseDamage(Connection& connection, const std::string& path) {
    std::string problem;
    try {
        const Query check = connection.prepare("PRAGMA quick_check(1)");
        check->stepRow();
        problem = check->text(0);
    } catch (const StorageError& error) {
        problem = error.what();
    }
    if (problem != "ok") {
        throw damagedDatabase(path, problem);
    }
}

void rollBack(Connection& writer) {
    try {
        writer.execute("ROLLBACK");
    } catch (const StorageError&) {
        // Already rolled back by SQLite.
    }
}

// False when the transaction did not survive the failure.
bool rollBackSavepoint(Connection& writer) {
    try {
        runStatement(writer, "ROLLBACK TO request");
        runStatement(writer, "RELEASE request");
    } catch (const StorageError&) {
        return false;
    }
    return writer.inTransaction();
}

}  // namespace

SqliteStorage::SqliteStorage(std::string path, SqliteSync sync, int64_t walRestartBytes)
    : m_path(std::move(path)), m_sync(sync), m_writerConnection(openConnection(m_path, m_sync)) {
    refuseDamage(*m_writerConnection, m_path);
    m_writerConnection->execute("PRAGMA journal_mode=WAL;");
    m_writerConnection->trackWalFrames();
    // A WAL frame is a page and its 24-byte header.
    const int64_t frameBytes = m_writerConnection->pageSize() + 24;
    m_walRestartFrames = static_cast<int>(std::max<int64_t>(1, walRestartBytes / frameBytes));
    m_nextWalRestart = m_walRestartFrames;
    m_walRestartPatience = kFirstWalRestartPatience;
    const std::string sizeLimit = "PRAGMA journal_size_limit=" + std::to_string(walRestartBytes) + ";";
    m_writerConnection->execute(sizeLimit.c_str());
    m_checkpointer = std::thread([this] { runCheckpoints(); });
    try {
        write([this](Connection& connection) {
            createSchema(connection);
            refuseBrokenReferences(connection, m_path);
        });
    } catch (...) {
        stopThreads();
        throw;
    }
}

SqliteStorage::~SqliteStorage() { stopThreads(); }

void SqliteStorage::stopThreads() {
    {
        const std::lock_guard lock(m_queueMutex);
        m_stopping = true;
    }
    m_checkpointWake.notify_all();
    m_checkpointer.join();
}

Connection& SqliteStorage::connection() {
    const std::lock_guard lock(m_connectionsMutex);
    auto& slot = m_connections[std::this_thread::get_id()];
    if (!slot) {
        slot = openConnection(m_path, m_sync);
    }
    return *slot;
}

void SqliteStorage::write(const std::function<void(Connection&)>& work) { submit(work, true); }

void SqliteStorage::writeWithoutSavepoint(const std::function<void(Connection&)>& work) { submit(work, false); }

void SqliteStorage::submit(const std::function<void(Connection&)>& work, bool inSavepoint) {
    Job job(work, inSavepoint);
    bool leads = false;
    bool spins = false;
    {
        const std::lock_guard lock(m_queueMutex);
        m_waiting.push_back(&job);
        leads = !std::exchange(m_leading, true);
        // While another thread writes its batch, the first in the queue leads the next.
        spins = !leads && m_waiting.size() <= kSpinningWaiters && m_batchSize <= kLargestBatchToSpinFor;
    }
    if (spins) {
        job.woken.wait(kFrontWaitSpin);
    } else if (!leads) {
        job.woken.wait();
    }
    leads = leads || job.leads;
    if (leads) {
        lead();
    } else {
        wakeNext(job);
    }
    if (job.error) {
        std::rethrow_exception(job.error);
    }
}

void SqliteStorage::lead() {
    // A restart delays only the writes that are still waiting, not a batch already committed.
    restartLongWal();
    std::vector<Job*> batch;
    {
        const std::lock_guard lock(m_queueMutex);
        // The leader's job is the first waiting: a job waits behind others only while a thread
        // leads, and that thread hands on to the first.
        batch.swap(m_waiting);
        m_batchSize = batch.size();
    }
    commitBatch(batch);
    Job* next = nullptr;
    {
        const std::lock_guard lock(m_queueMutex);
        if (m_waiting.empty()) {
            m_leading = false;
        } else {
            next = m_waiting.front();
            next->leads = true;
        }
    }
    // The next batch starts before this one's answers leave.
    if (next) {
        next->woken.post();
    }
    wakeFollowers(batch);
}

void SqliteStorage::wakeFollowers(const std::vector<Job*>& batch) {
    const std::span<Job* const> followers = std::span(batch).subspan(1);
    for (size_t i = 0; i < followers.size(); ++i) {
        for (size_t child = 0; child < 2; ++child) {
            const size_t next = 2 * i + 2 + child;
            followers[i]->wakes[child] = next < followers.size() ? followers[next] : nullptr;
        }
    }
    for (size_t root = 0; root < std::min<size_t>(2, followers.size()); ++root) {
        followers[root]->woken.post();
    }
}

void SqliteStorage::wakeNext(const Job& job) {
    for (Job* next : job.wakes) {
        if (next) {
            next->woken.post();
        }
    }
}

void SqliteStorage::restartLongWal() {
    const int frames = m_writerConnection->walFrames();
    if (frames < m_walRestartFrames) {
        m_nextWalRestart = m_walRestartFrames;
        m_walRestartPatience = kFirstWalRestartPatience;
        return;
    }
    if (frames < m_nextWalRestart) {
        return;
    }
    // Right after a background checkpoint, which has copied and synced all but the last batches,
    // a restart has little left to copy and sync; otherwise the writer asks for one and goes on
    // with the next batch.
    const std::unique_lock checkpointing(m_checkpointMutex, std::try_to_lock);
    if (!checkpointing) {
        return;
    }
    if (!m_checkpointFresh.exchange(false)) {
        {
            const std::lock_guard lock(m_queueMutex);
            m_checkpointWanted = true;
        }
        m_checkpointWake.notify_one();
        return;
    }
    ++m_walRestartsAttempted;
    if (m_writerConnection->tryRestartWal(m_walRestartPatience)) {
        ++m_walRestartsDone;
        m_nextWalRestart = m_walRestartFrames;
        m_walRestartPatience = kFirstWalRestartPatience;
        return;
    }
    m_nextWalRestart = frames + std::max(1, m_walRestartFrames / 16);
    m_walRestartPatience = std::min(2 * m_walRestartPatience, kLongestWalRestartPatience);
}

void SqliteStorage::runCheckpoints() {
    Connection& own = connection();
    std::unique_lock lock(m_queueMutex);
    while (true) {
        m_checkpointWake.wait_for(lock, std::chrono::milliseconds(20),
                                  [this] { return m_stopping || m_checkpointWanted; });
        if (m_stopping) {
            return;
        }
        m_checkpointWanted = false;
        lock.unlock();
        try {
            const std::lock_guard checkpointing(m_checkpointMutex);
            own.execute("PRAGMA wal_checkpoint(PASSIVE);");
        } catch (const StorageError&) {
            // A disk that fails now and then: tried again next round, and the writes' own syncs
            // fail their writes meanwhile.
        }
        m_checkpointFresh = true;
        lock.lock();
    }
}

void SqliteStorage::read(const std::function<void(Connection&)>& work) {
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

void SqliteStorage::commitBatch(const std::vector<Job*>& batch) {
    for (size_t done = 0; done < batch.size();) {
        done += commitJobs(std::span(batch).subspan(done));
    }
}

void SqliteStorage::runJob(SqliteConnection& writer, const Job& job) {
    if (!job.inSavepoint) {
        (*job.work)(writer);
        return;
    }
    runStatement(writer, "SAVEPOINT request");
    (*job.work)(writer);
    runStatement(writer, "RELEASE request");
}

size_t SqliteStorage::commitJobs(std::span<Job* const> jobs) {
    SqliteConnection& writer = *m_writerConnection;
    const auto failAll = [jobs](size_t count, const std::exception_ptr& error) {
        for (Job* job : jobs.first(count)) {
            if (!job->error) {
                job->error = error;
            }
        }
    };
    try {
        runStatement(writer, "BEGIN IMMEDIATE");
    } catch (...) {
        failAll(jobs.size(), std::current_exception());
        return jobs.size();
    }
    for (size_t i = 0; i < jobs.size(); ++i) {
        Job& job = *jobs[i];
        try {
            runJob(writer, job);
        } catch (...) {
            // The failed job's changes are gone with its savepoint; without one, or when SQLite
            // dropped the transaction itself, the whole transaction goes and the rest wait.
            job.error = std::current_exception();
            if (!job.inSavepoint || !rollBackSavepoint(writer)) {
                rollBack(writer);
                failAll(i + 1, job.error);
                return i + 1;
            }
        }
    }
    try {
        runStatement(writer, "COMMIT");
        ++m_commits;
        m_committedWrites += static_cast<int64_t>(jobs.size());
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        rollBack(writer);
        failAll(jobs.size(), error);
    }
    return jobs.size();
}

StorageFigures SqliteStorage::figures() const {
    std::error_code error;
    const auto walBytes = std::filesystem::file_size(m_path + "-wal", error);
    return {m_commits.load(), m_committedWrites.load(), error ? 0 : static_cast<int64_t>(walBytes),
            m_walRestartsAttempted.load(), m_walRestartsDone.load()};
}

}  // namespace server
