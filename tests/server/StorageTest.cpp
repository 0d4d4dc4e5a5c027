#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "PostgresCluster.h"
#include "TestServer.h"
#include "storage/Postgres.h"
#include "storage/SqliteStorage.h"

namespace server::test {
namespace {

std::set<int64_t> storedIds(Storage& storage) {
    std::set<int64_t> ids;
    storage.read([&ids](Connection& connection) {
        auto query = connection.prepare("SELECT id FROM items");
        while (query->step()) {
            ids.insert(query->integer(0));
        }
    });
    return ids;
}

void insertItem(Connection& connection, int64_t id) {
    auto insert = connection.prepare("INSERT INTO items(id) VALUES(?)");
    insert->bindAll(id);
    insert->run();
}

struct WriteKind {
    bool inSavepoint;
    bool fails;  // throws after its insert
};

// Eight threads write at once, each a mix of kinds, so that writes share transactions. Returns
// the ids whose write returned normally.
std::set<int64_t> writeTogether(Storage& storage, const std::vector<WriteKind>& kinds, std::set<int64_t>& failing) {
    constexpr int kThreads = 8;
    constexpr int kWritesEach = 60;
    std::vector<std::set<int64_t>> done(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kWritesEach; ++i) {
                const int64_t id = t * 1000 + i;
                const WriteKind& kind = kinds[static_cast<size_t>(i) % kinds.size()];
                const auto work = [id, kind](Connection& connection) {
                    insertItem(connection, id);
                    if (kind.fails) {
                        throw std::runtime_error("refused after its change");
                    }
                };
                try {
                    kind.inSavepoint ? storage.write(work) : storage.writeWithoutSavepoint(work);
                    done[static_cast<size_t>(t)].insert(id);
                } catch (const std::runtime_error&) {
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kWritesEach; ++i) {
            if (kinds[static_cast<size_t>(i) % kinds.size()].fails) {
                failing.insert(t * 1000 + i);
            }
        }
    }
    std::set<int64_t> all;
    for (const auto& mine : done) {
        all.insert(mine.begin(), mine.end());
    }
    return all;
}

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_storage.write([](Connection& connection) { connection.execute("CREATE TABLE items(id INTEGER PRIMARY KEY)"); });
    }

    TempDir m_dir;
    std::unique_ptr<Storage> m_owned = makeTestStorage(m_dir.path());
    Storage& m_storage = *m_owned;
};

TEST_F(StorageTest, AWriteThatThrowsLeavesNothingAndTheNextOneCommits) {
    for (const bool inSavepoint : {true, false}) {
        const auto failing = [](Connection& connection) {
            insertItem(connection, 1);
            throw std::runtime_error("no");
        };
        EXPECT_THROW(inSavepoint ? m_storage.write(failing) : m_storage.writeWithoutSavepoint(failing),
                     std::runtime_error);
        EXPECT_TRUE(storedIds(m_storage).empty()) << inSavepoint;
    }
    m_storage.writeWithoutSavepoint([](Connection& connection) { insertItem(connection, 2); });
    EXPECT_EQ(storedIds(m_storage), (std::set<int64_t>{2}));
}

TEST_F(StorageTest, AFailureInASavepointCostsOnlyItsOwnWrite) {
    std::set<int64_t> failing;
    const std::set<int64_t> done =
        writeTogether(m_storage, {{false, false}, {true, true}, {true, false}, {false, false}}, failing);
    EXPECT_EQ(done.size(), 8u * 60u - failing.size());
    EXPECT_EQ(storedIds(m_storage), done);
}

TEST_F(StorageTest, AFailureWithoutASavepointTakesItsTransactionAndNothingElse) {
    std::set<int64_t> failing;
    const std::set<int64_t> done =
        writeTogether(m_storage, {{false, false}, {false, true}, {true, false}, {true, true}, {false, false}}, failing);
    // Exactly the writes that returned are stored: none of a failed transaction survives, and
    // writes queued behind a failure still commit.
    EXPECT_EQ(storedIds(m_storage), done);
    for (const int64_t id : failing) {
        EXPECT_EQ(done.count(id), 0u) << id;
    }
    EXPECT_FALSE(done.empty());
}

// On PostgreSQL a statement that returns nothing is sent without waiting for its answer; its
// failure must still fail its write, wherever it comes to light, and leave the connection whole.
TEST_F(StorageTest, AFailedStatementFailsItsWriteWhereverItsAnswerIsRead) {
    m_storage.write([](Connection& connection) { insertItem(connection, 1); });
    struct Case {
        const char* name;
        std::function<void(Connection&)> after;  // what the write does after its failing insert
    };
    const std::vector<Case> cases = {
        {"the commit reads it", [](Connection&) {}},
        {"a read reads it",
         [](Connection& connection) {
             auto count = connection.prepare("SELECT count(*) FROM items");
             count->stepRow();
         }},
        {"a statement prepared after it", [](Connection& connection) {
             auto count = connection.prepare("SELECT count(*) FROM items WHERE id > ?");
             count->bindAll(0);
             count->stepRow();
         }}};
    for (const Case& c : cases) {
        EXPECT_THROW(m_storage.write([&c](Connection& connection) {
            insertItem(connection, 2);
            insertItem(connection, 1);
            c.after(connection);
        }),
                     StorageError)
            << c.name;
        EXPECT_EQ(storedIds(m_storage), (std::set<int64_t>{1})) << c.name;
    }
    // The connection serves the next write, and the statement first prepared in a failed write
    // is usable.
    int64_t above = -1;
    m_storage.write([&above](Connection& connection) {
        insertItem(connection, 3);
        auto count = connection.prepare("SELECT count(*) FROM items WHERE id > ?");
        count->bindAll(1);
        count->stepRow();
        above = count->integer(0);
    });
    EXPECT_EQ(above, 1) << "a read sees the write's own insert sent before it";
    EXPECT_EQ(storedIds(m_storage), (std::set<int64_t>{1, 3}));
}

// As when the database server restarts: every connection but the test's own is ended.
TEST_F(StorageTest, AConnectionTheDatabaseDroppedIsReplacedAtItsNextUse) {
    if (!testsUsePostgres()) {
        GTEST_SKIP() << "PostgreSQL connections";
    }
    m_storage.write([](Connection& connection) { insertItem(connection, 1); });
    PostgresConnection admin(databaseFor(m_dir.path()));
    admin.execute(
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() "
        "AND pid <> pg_backend_pid()");
    EXPECT_THROW(m_storage.write([](Connection& connection) { insertItem(connection, 2); }), StorageError);
    m_storage.write([](Connection& connection) { insertItem(connection, 3); });
    EXPECT_EQ(storedIds(m_storage), (std::set<int64_t>{1, 3}));
}

// A database set to commit without waiting for its flush: the storage's sessions wait anyway, so an
// answered write is on disk.
TEST_F(StorageTest, CommitsWaitForTheFlushWhateverTheDatabaseSays) {
    if (!testsUsePostgres()) {
        GTEST_SKIP() << "PostgreSQL's synchronous_commit";
    }
    const TempDir dir;
    const std::string url = databaseFor(dir.path());
    PostgresConnection(url).execute("DO $$ BEGIN EXECUTE format('ALTER DATABASE %I SET synchronous_commit = off', "
                                    "current_database()); END $$");
    const std::unique_ptr<Storage> storage = makeTestStorage(dir.path());
    std::string setting;
    storage->read([&setting](Connection& connection) {
        auto query = connection.prepare("SELECT current_setting('synchronous_commit')");
        query->stepRow();
        setting = query->text(0);
    });
    EXPECT_EQ(setting, "on");
    PostgresConnection fresh(url);
    auto query = fresh.prepare("SELECT current_setting('synchronous_commit')");
    query->stepRow();
    EXPECT_EQ(query->text(0), "off") << "the database itself is left as it was set";
}

constexpr int64_t kSmallWal = 1024 * 1024;

class WalTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_storage.write([](Connection& connection) {
            connection.execute("CREATE TABLE rows(id INTEGER PRIMARY KEY, body BLOB NOT NULL)");
        });
    }

    // A commit of one 1 KiB row; returns how long the write took.
    std::chrono::steady_clock::duration insertRow(int64_t id) {
        const auto started = std::chrono::steady_clock::now();
        m_storage.writeWithoutSavepoint([id](Connection& connection) {
            auto insert = connection.prepare("INSERT INTO rows(id, body) VALUES(?, zeroblob(1024))");
            insert->bindAll(id);
            insert->run();
        });
        return std::chrono::steady_clock::now() - started;
    }

    int64_t walBytes() const {
        std::error_code error;
        const auto size = std::filesystem::file_size(m_path + "-wal", error);
        return error ? 0 : static_cast<int64_t>(size);
    }

    int64_t rowCount() {
        int64_t count = 0;
        m_storage.read([&count](Connection& connection) {
            auto query = connection.prepare("SELECT count(*) FROM rows");
            query->step();
            count = query->integer(0);
        });
        return count;
    }

    TempDir m_dir;
    std::string m_path = m_dir.path() + "/wal.db";
    SqliteStorage m_storage{m_path, SqliteSync::full, kSmallWal};
};

// Writers and readers that never pause: the WAL never finds a quiet moment, so only a restart
// starts it over. While the readers go on, the writer attempts one; once they let go, the WAL
// starts over and is cut back to its limit, and nothing is lost. How far the WAL grows meanwhile
// depends on the machine's speed: that figure belongs to the WAL soak benchmark.
TEST_F(WalTest, RestartsUnderUnbrokenWritesAndReadsAndShrinksOnceReadersLetGo) {
    constexpr int kWriters = 4;
    // Far more than any restart needs; only there so that a broken mechanism fails, not hangs.
    constexpr int64_t kMostWrites = 50'000;
    std::atomic<int64_t> nextId{0};
    std::atomic<bool> reading{true};
    std::atomic<bool> wentBack{false};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            int64_t seen = 0;
            while (reading) {
                // The stored ids only ever grow, so their maximum must never go back.
                m_storage.read([&](Connection& connection) {
                    auto newest = connection.prepare("SELECT COALESCE(max(id), 0) FROM rows");
                    newest->step();
                    const int64_t id = newest->integer(0);
                    wentBack = wentBack || id < seen;
                    seen = id;
                });
            }
        });
    }
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&] {
            while (m_storage.walRestarts().attempted == 0) {
                const int64_t id = ++nextId;
                if (id > kMostWrites) {
                    return;
                }
                insertRow(id);
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    reading = false;
    for (std::thread& reader : readers) {
        reader.join();
    }
    int64_t id = std::min(nextId.load(), kMostWrites);
    ASSERT_GT(m_storage.walRestarts().attempted, 0) << "no restart attempted in " << id << " writes";

    const int64_t doneWhileReading = m_storage.walRestarts().done;
    const int64_t lastWrite = id + kMostWrites;
    while (id < lastWrite && (m_storage.walRestarts().done == doneWhileReading || walBytes() > kSmallWal)) {
        insertRow(++id);
    }
    EXPECT_GT(m_storage.walRestarts().done, doneWhileReading);
    EXPECT_LE(walBytes(), kSmallWal);
    EXPECT_EQ(rowCount(), id);
    EXPECT_FALSE(wentBack);
}

// A reader that keeps one snapshot pins the WAL: it may grow meanwhile, but no write waits for
// the reader, and once it lets go the WAL starts over and is cut back to its limit.
TEST_F(WalTest, AReaderKeepingItsSnapshotStallsNoWriteAndTheWalShrinksAfterIt) {
    std::promise<void> release;
    std::promise<void> holding;
    std::thread reader([&] {
        m_storage.read([&](Connection& connection) {
            auto query = connection.prepare("SELECT count(*) FROM rows");
            query->step();
            holding.set_value();
            release.get_future().wait();
        });
    });
    holding.get_future().wait();
    std::chrono::steady_clock::duration slowest{};
    int64_t id = 0;
    while (walBytes() < 2 * kSmallWal) {
        slowest = std::max(slowest, insertRow(++id));
    }
    release.set_value();
    reader.join();
    // A writer that waited on the reader would have taken the busy timeout of seconds.
    EXPECT_LT(slowest, std::chrono::milliseconds(1000));
    // The restart waits for a background checkpoint, which a busy machine may hold back a while.
    int64_t smallest = walBytes();
    for (int i = 0; i < 5000 && smallest > kSmallWal; ++i) {
        insertRow(++id);
        smallest = std::min(smallest, walBytes());
    }
    EXPECT_LE(smallest, kSmallWal);
    EXPECT_EQ(rowCount(), id);
}

}  // namespace
}  // namespace server::test
