#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "TestServer.h"
#include "storage/Storage.h"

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
    Storage m_storage{m_dir.path() + "/test.db"};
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

}  // namespace
}  // namespace server::test
