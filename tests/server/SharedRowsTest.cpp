// Two servers' storages on one PostgreSQL database, as two lanterna-server processes hold them,
// racing on the same rows from real threads: the settlement of one tour with spins of its last
// moment, the purchases, bonuses and spins of one account, and what one server's standings see of
// the other's spins.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <barrier>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "PostgresCluster.h"
#include "TestServer.h"
#include "game/Accounts.h"
#include "game/DailyBonus.h"
#include "game/Purchases.h"
#include "game/Spins.h"
#include "game/TimedBonus.h"
#include "game/Tournament.h"
#include "storage/PostgresStorage.h"

namespace server::test {
namespace {

constexpr int64_t kStartCredits = 10'000'000;
constexpr int64_t kBet = 100;
constexpr int kMachine = 101;

// Requests handled by one server with the time they were taken at; each thread of a server has
// a connection of its own.
struct Requests {
    Requests(Storage& storage, const Settings& settings)
        : context{settings, storage, [this] { return milliseconds.load(); }, ""} {}

    int64_t at(int64_t ms) {
        milliseconds = ms;
        return ms / 1000;
    }

    std::atomic<int64_t> milliseconds{0};
    GameContext context;
};

// What the answers to one player add up to.
struct Books {
    int64_t change = 0;  // wins, level-up bonuses and coins bought, less bets
    int spins = 0;
};

void addSpin(Books& books, const Answer& answer) {
    ASSERT_EQ(answer.body["status"].asString(), "ok") << answer.body.toStyledString();
    const Json::Value& result = answer.body["result"];
    const Json::Value& data = result["data"];
    books.change += data[data.size() - 1]["total_win"].asInt64() + result["account"]["level_up_bonus"].asInt64() - kBet;
    ++books.spins;
}

class SharedRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        PostgresCluster* cluster = PostgresCluster::shared(&why);
        if (!cluster) {
            GTEST_SKIP() << "no PostgreSQL here: " << why;
        }
        m_settings.tourLength = 10;
        m_settings.tourFrozen = 10;
        m_url = cluster->database(::testing::UnitTest::GetInstance()->current_test_info()->name());
        for (auto& server : m_servers) {
            server = std::make_unique<PostgresStorage>(m_url);
        }
    }

    std::vector<int64_t> makePlayers(int count) {
        std::vector<int64_t> ids;
        m_servers[0]->write([&](Connection& connection) {
            for (int p = 0; p < count; ++p) {
                NewAccount account;
                account.deviceId = "tv-shared-rows-" + std::to_string(p);
                account.namePrefix = "Guest";
                account.credits = kStartCredits;
                ids.push_back(createAccount(connection, account));
            }
        });
        return ids;
    }

    template <typename... Values>
    int64_t stored(const char* sql, const Values&... values) {
        int64_t value = 0;
        m_servers[0]->read([&](Connection& connection) {
            auto query = connection.prepare(sql);
            query->bindAll(values...);
            query->stepRow();
            value = query->integer(0);
        });
        return value;
    }

    void expectBooksKept(const std::vector<int64_t>& players, const std::vector<Books>& books) {
        for (size_t p = 0; p < players.size(); ++p) {
            const int64_t prizes =
                stored("SELECT COALESCE(SUM(bonus), 0)::bigint FROM tour_entries WHERE player_id = ?", players[p]);
            EXPECT_EQ(stored("SELECT credits FROM accounts WHERE id = ?", players[p]),
                      kStartCredits + books[p].change + prizes)
                << "player " << players[p];
            EXPECT_EQ(stored("SELECT total_spins FROM accounts WHERE id = ?", players[p]), books[p].spins);
        }
    }

    Settings m_settings = quickSettings();
    std::string m_url;
    std::array<std::unique_ptr<PostgresStorage>, 2> m_servers;
};

// Each round both servers open the next tour at once, spin it, then both find it due at the
// same instant while spins of its last millisecond still come in through both. One of them
// pays it, once, from every bet that counted in it.
TEST_F(SharedRowsTest, ATourDueOnTwoServersAtOnceIsPaidOnceFromEveryBetItCounted) {
    constexpr int kRounds = 40;
    constexpr int kLastMomentSpins = 3;
    constexpr int64_t kFirstStart = 1'800'000'000;
    const std::vector<int64_t> players = makePlayers(6);
    std::vector<Books> books(players.size());
    std::barrier meeting(static_cast<std::ptrdiff_t>(2 * m_servers.size()));
    std::vector<std::thread> threads;
    for (size_t s = 0; s < m_servers.size(); ++s) {
        // Each server has a thread that asks for the tour and one that spins half the players.
        threads.emplace_back([&, s] {
            Requests requests(*m_servers[s], m_settings);
            for (int round = 0; round < kRounds; ++round) {
                const int64_t start = kFirstStart + round * (m_settings.tourLength + m_settings.tourFrozen);
                meeting.arrive_and_wait();
                EXPECT_EQ(currentTour(requests.context, requests.at(start * 1000)).startAt, start) << round;
                meeting.arrive_and_wait();
                meeting.arrive_and_wait();
                const int64_t end = start + m_settings.tourLength;
                EXPECT_TRUE(currentTour(requests.context, requests.at(end * 1000)).settled) << round;
            }
        });
        threads.emplace_back([&, s] {
            Requests requests(*m_servers[s], m_settings);
            const auto spinMine = [&](int times) {
                for (size_t p = s; p < players.size(); p += m_servers.size()) {
                    for (int i = 0; i < times; ++i) {
                        addSpin(books[p], playSpin(requests.context, {kMachine, kBet, players[p]}));
                    }
                }
            };
            for (int round = 0; round < kRounds; ++round) {
                const int64_t start = kFirstStart + round * (m_settings.tourLength + m_settings.tourFrozen);
                meeting.arrive_and_wait();
                meeting.arrive_and_wait();
                requests.at((start + 1) * 1000);
                spinMine(1);
                meeting.arrive_and_wait();
                requests.at((start + m_settings.tourLength) * 1000 - 1);
                spinMine(kLastMomentSpins);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(stored("SELECT count(*) FROM tours WHERE settled = 1"), kRounds);
    // A tour's prizes are its pool shared out, the pool counting every bet its entries hold.
    EXPECT_EQ(stored("SELECT count(*) FROM (SELECT t.id, t.pool_base + SUM(e.bets)::bigint / 50 AS pool, "
                     "SUM(e.bonus)::bigint AS paid, count(*) FILTER (WHERE e.bonus > 0) AS winners "
                     "FROM tours t JOIN tour_entries e ON e.tour_id = t.id GROUP BY t.id) AS tour "
                     "WHERE winners <> 3 OR paid <> pool * 50 / 100 + pool * 30 / 100 + pool * 20 / 100"),
              0);
    expectBooksKept(players, books);
}

// Every round, a day after the last, four threads, one per server and player, buy with the same
// order, bought for the first player, spin, and collect their player's timed and daily bonus: the
// order is credited once, to the first player, the other's threads are refused, each bonus is
// credited once, and no purchase, bonus or spin overwrites another's balance.
TEST_F(SharedRowsTest, PurchasesBonusesAndSpinsOnTwoServersCountOnceAndKeepEveryCoin) {
    constexpr int kOrders = 40;
    constexpr const char* kProduct = "com.vellumarc.lanterna.coins.000003";
    constexpr int64_t kPackageCoins = 10000 + 5000;
    constexpr int64_t kFirstDay = 1'800'000'000;
    constexpr int64_t kDaySeconds = 86'400;
    const std::vector<int64_t> players = makePlayers(2);
    const int threadCount = static_cast<int>(players.size() * m_servers.size());
    std::vector<Books> books(players.size());
    std::mutex booksMutex;
    std::vector<std::vector<std::string>> answers(static_cast<size_t>(threadCount));
    std::vector<std::vector<std::string>> bonuses(static_cast<size_t>(threadCount));
    std::barrier meeting(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            const size_t server = static_cast<size_t>(t) % m_servers.size();
            const int64_t player = players[static_cast<size_t>(t) / m_servers.size()];
            Requests requests(*m_servers[server], m_settings);
            Books mine;
            const auto buy = [&](int order) {
                std::string status;
                try {
                    status = creditPurchase(requests.context, player,
                                            {"google", kProduct, "GPA.race-" + std::to_string(order), players[0]})
                                 .body["status"]
                                 .asString();
                } catch (const StorageError& error) {
                    status = error.what();
                }
                answers[static_cast<size_t>(t)].push_back(status);
                mine.change += status == "ok" ? kPackageCoins : 0;
            };
            for (int order = 0; order < kOrders; ++order) {
                requests.at((kFirstDay + order * kDaySeconds) * 1000);
                meeting.arrive_and_wait();
                // On each player one server buys first and the other spins first, so that a
                // purchase and a spin are at the account together.
                if (server == 0) {
                    buy(order);
                }
                addSpin(mine, playSpin(requests.context, {kMachine, kBet, player}));
                if (server == 1) {
                    buy(order);
                }
                const Answer timed = collectTimedBonus(requests.context, player);
                bonuses[static_cast<size_t>(t)].push_back("timed " + timed.body["status"].asString());
                mine.change += timed.body["status"].asString() == "ok" ? m_settings.bonusCredits : 0;
                const Answer daily = collectDailyBonus(requests.context, player);
                bonuses[static_cast<size_t>(t)].push_back("daily " + daily.body["status"].asString());
                mine.change += daily.body["collected"].asInt64();
            }
            const std::lock_guard lock(booksMutex);
            Books& playerBooks = books[static_cast<size_t>(t) / m_servers.size()];
            playerBooks.change += mine.change;
            playerBooks.spins += mine.spins;
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int order = 0; order < kOrders; ++order) {
        std::map<std::string, int> statuses;
        for (const auto& mine : answers) {
            ++statuses[mine[static_cast<size_t>(order)]];
        }
        EXPECT_EQ(statuses, (std::map<std::string, int>{
                                {"duplicate_receipt", 1}, {"invalid_receipt", threadCount - 2}, {"ok", 1}}))
            << "order " << order;
    }
    EXPECT_EQ(stored("SELECT count(*) FROM receipts"), kOrders);
    for (int round = 0; round < kOrders; ++round) {
        for (size_t p = 0; p < players.size(); ++p) {
            std::map<std::string, int> statuses;
            for (size_t server = 0; server < m_servers.size(); ++server) {
                for (const size_t kind : {0, 1}) {
                    ++statuses[bonuses[p * m_servers.size() + server][static_cast<size_t>(round) * 2 + kind]];
                }
            }
            EXPECT_EQ(statuses, (std::map<std::string, int>{
                                    {"daily already_collected", 1}, {"daily ok", 1}, {"timed not_due", 1}, {"timed ok", 1}}))
                << "round " << round << " player " << players[p];
        }
    }
    expectBooksKept(players, books);
}

// Both servers spin one player at once: each answer's tournament win is the player's standing
// after that spin, so in order they add up the wins one by one to what is stored.
TEST_F(SharedRowsTest, EveryAnswerOfSimultaneousSpinsTellsTheStandingAfterIt) {
    constexpr int kSpinsEach = 200;
    const std::vector<int64_t> players = makePlayers(1);
    struct Told {
        int64_t tournamentWin;
        int64_t win;
    };
    std::vector<std::vector<Told>> told(m_servers.size());
    std::vector<std::thread> threads;
    for (size_t s = 0; s < m_servers.size(); ++s) {
        threads.emplace_back([&, s] {
            Requests requests(*m_servers[s], m_settings);
            requests.at(1'800'000'000'000);
            for (int i = 0; i < kSpinsEach; ++i) {
                const Answer answer = playSpin(requests.context, {kMachine, kBet, players[0]});
                const Json::Value& data = answer.body["result"]["data"];
                told[s].push_back({answer.body["result"]["account"]["tournament_win"].asInt64(),
                                   data[data.size() - 1]["total_win"].asInt64()});
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::vector<Told> all;
    for (const auto& mine : told) {
        all.insert(all.end(), mine.begin(), mine.end());
    }
    // Of equal standings the spin that won comes first; the ones after it won nothing.
    std::sort(all.begin(), all.end(), [](const Told& a, const Told& b) {
        return a.tournamentWin != b.tournamentWin ? a.tournamentWin < b.tournamentWin : a.win > b.win;
    });
    int64_t standing = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].tournamentWin, standing + all[i].win) << "spin " << i << " in order of standing";
        standing = all[i].tournamentWin;
    }
    EXPECT_EQ(stored("SELECT win FROM tour_entries WHERE player_id = ?", players[0]), standing);
}

// A spin on one server that began first but commits after a spin on the other, once the
// standings there were asked in between, still reaches the other server's kept ranking.
TEST_F(SharedRowsTest, ASpinCommittedAfterALaterOneStillReachesTheOtherServersRanking) {
    const std::vector<int64_t> players = makePlayers(2);
    Requests first(*m_servers[0], m_settings);
    Requests second(*m_servers[1], m_settings);
    first.at(1'800'000'000'000);
    second.at(1'800'000'000'000);
    // The test holds the first player's account, so that player's spin waits inside its write.
    PostgresConnection holder(m_url);
    holder.execute("BEGIN");
    holder.execute(("SELECT id FROM accounts WHERE id = " + std::to_string(players[0]) + " FOR UPDATE").c_str());
    int64_t waitingWin = -1;
    std::thread waiting([&] {
        const Answer answer = playSpin(first.context, {kMachine, kBet, players[0]});
        waitingWin = answer.body["result"]["account"]["tournament_win"].asInt64();
    });
    PostgresConnection watcher(m_url);
    const auto spinsWaiting = [&] {
        auto query = watcher.prepare(
            "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND wait_event_type = 'Lock'");
        query->stepRow();
        return query->integer(0);
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (spinsWaiting() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    EXPECT_EQ(spinsWaiting(), 1);
    EXPECT_EQ(playSpin(second.context, {kMachine, kBet, players[1]}).body["status"].asString(), "ok");
    EXPECT_EQ(rankInfo(second.context, players[1]).body["total_players"].asInt64(), 1);
    holder.execute("COMMIT");
    waiting.join();

    const Answer ranking = rankInfo(second.context, players[0]);
    EXPECT_EQ(ranking.body["total_players"].asInt64(), 2);
    int64_t ranked = -1;
    for (const Json::Value& entry : ranking.body["player_range"]) {
        ranked = entry["uid"].asString() == std::to_string(players[0]) ? entry["win"].asInt64() : ranked;
    }
    EXPECT_EQ(ranked, waitingWin);
    EXPECT_EQ(stored("SELECT win FROM tour_entries WHERE player_id = ?", players[0]), waitingWin);
}

}  // namespace
}  // namespace server::test
