// Two lanterna-server processes on one PostgreSQL database: clients spinning the same accounts
// through both at once while one-second tours end and are paid, and the bots, which one of
// them plays at a time.
#include <gtest/gtest.h>
#include <httplib.h>
#include <json/reader.h>
#include <libpq-fe.h>

#include <array>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PostgresCluster.h"
#include "ServerProcess.h"
#include "TestServer.h"
#include "core/Signature.h"
#include "storage/PostgresStorage.h"

namespace server::test {
namespace {

constexpr int64_t kStartCredits = 10'000'000;

Json::Value parse(const std::string& text) {
    Json::Value body;
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    reader->parse(text.data(), text.data() + text.size(), &body, &errors);
    return body;
}

int64_t single(const std::string& url, const std::string& sql) {
    PGconn* connection = PQconnectdb(url.c_str());
    const std::unique_ptr<PGconn, decltype(&PQfinish)> owner(connection, PQfinish);
    PGresult* result = PQexec(connection, sql.c_str());
    const std::unique_ptr<PGresult, decltype(&PQclear)> held(result, PQclear);
    if (PQresultStatus(result) != PGRES_TUPLES_OK || PQntuples(result) != 1) {
        throw std::runtime_error(sql + ": " + PQerrorMessage(connection));
    }
    return std::stoll(PQgetvalue(result, 0, 0));
}

std::vector<std::string> botLines(const ServerProcess& server) {
    std::vector<std::string> lines;
    for (std::string& line : server.logLines()) {
        if (line.rfind("bots: ", 0) == 0) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

std::string lastBotLine(const ServerProcess& server) {
    const std::vector<std::string> lines = botLines(server);
    return lines.empty() ? "" : lines.back();
}

bool playsBots(const ServerProcess& server) { return lastBotLine(server) == "bots: 3 playing from this server"; }

// Polls the servers' state until `done`, for at most ten seconds.
template <typename Condition>
bool eventually(Condition done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

struct Books {
    std::atomic<int64_t> paid{0};  // wins and level-up bonuses less bets
    std::atomic<int> spins{0};
    std::atomic<int> unanswered{0};  // spins under way when their server was killed
};

// Each player spins through both servers at the same moment, until tours have been paid; in the
// second run one server is killed mid-load once a tour was paid, and the other plays on alone.
// Every answered spin is in the balance, a spin under way at the kill at most once, and every
// paid tour paid its pool once.
TEST(SharedDatabase, TwoServersKeepEveryCoinRightTogetherAndWhenOneIsKilled) {
    std::string why;
    PostgresCluster* cluster = PostgresCluster::shared(&why);
    if (!cluster) {
        GTEST_SKIP() << "no PostgreSQL here: " << why;
    }
    for (const bool killOne : {false, true}) {
        SCOPED_TRACE(killOne ? "one killed mid-load" : "both running");
        const std::string url = cluster->database(killOne ? "shared_killed" : "shared");
        const TempDir dir;
        // A frozen second after each tour makes its payout a write of its own, as with the default
        // settings: with none, the next tour's key taken by the first payout would roll back a second one.
        const std::vector<std::string> flags = {"--database-url", url, "--data-dir", dir.path(), "--bots", "3",
                                                "--bot-interval-ms", "5", "--tour-length", "1", "--tour-frozen", "1",
                                                "--start-credits", std::to_string(kStartCredits)};
        ServerProcess first(LANTERNA_SERVER_BINARY, flags);
        ServerProcess second(LANTERNA_SERVER_BINARY, flags);
        const int ports[] = {first.port(), second.port()};

        constexpr int kPlayers = 4;
        std::vector<std::pair<int64_t, std::string>> players;
        for (int p = 0; p < kPlayers; ++p) {
            const std::string device = "tv-shared-" + std::to_string(p);
            const std::string key = requestKey(Settings().signSecret, {{"uid", device}, {"appVer", "376"}, {"device", "1"}});
            httplib::Client client("127.0.0.1", ports[p % 2]);
            const auto reply = client.Get("/player/create?uid=" + device + "&device=1&appVer=376&key=" + key);
            ASSERT_TRUE(reply);
            const Json::Value body = parse(reply->body);
            ASSERT_EQ(body["status"].asString(), "ok");
            players.emplace_back(body["playerId"].asInt64(), body["token"].asString());
        }

        std::vector<Books> books(kPlayers);
        std::atomic<bool> spinning{true};
        std::atomic<bool> killed{false};
        std::atomic<int> failures{0};
        std::vector<std::thread> clients;
        for (int p = 0; p < kPlayers; ++p) {
            for (const int port : ports) {
                clients.emplace_back([&, p, port] {
                    httplib::Client client("127.0.0.1", port);
                    client.set_keep_alive(true);
                    const std::string target = "/game/app/lanternaClassic.spin?bet=100&uid=" +
                                               std::to_string(players[static_cast<size_t>(p)].first) +
                                               "&token=" + players[static_cast<size_t>(p)].second;
                    while (spinning) {
                        const auto reply = client.Get(target);
                        const Json::Value body = reply ? parse(reply->body) : Json::Value();
                        if (body["status"].asString() != "ok") {
                            // The killed server's clients stop at their first unanswered spin.
                            if (killed && port == ports[1]) {
                                ++books[static_cast<size_t>(p)].unanswered;
                                return;
                            }
                            ++failures;
                            continue;
                        }
                        const Json::Value& result = body["result"];
                        const Json::Value& data = result["data"];
                        books[static_cast<size_t>(p)].paid += data[data.size() - 1]["total_win"].asInt64() +
                                                             result["account"]["level_up_bonus"].asInt64() - 100;
                        ++books[static_cast<size_t>(p)].spins;
                    }
                });
            }
        }
        const auto paidTours = [&url] { return single(url, "SELECT count(*) FROM tours WHERE settled = 1"); };
        if (killOne) {
            EXPECT_TRUE(eventually([&] { return paidTours() >= 1; }));
            killed = true;
            second.kill();
        }
        const int64_t paidBefore = paidTours();
        EXPECT_TRUE(eventually([&] { return paidTours() >= paidBefore + 2; }));
        spinning = false;
        for (std::thread& client : clients) {
            client.join();
        }
        EXPECT_EQ(failures.load(), 0);

        for (int p = 0; p < kPlayers; ++p) {
            const Books& mine = books[static_cast<size_t>(p)];
            const std::string id = std::to_string(players[static_cast<size_t>(p)].first);
            const int64_t prizes = single(url, "SELECT COALESCE(SUM(bonus), 0) FROM tour_entries WHERE player_id = " + id);
            const int64_t credits = single(url, "SELECT credits FROM accounts WHERE id = " + id);
            const int64_t committedUnanswered = single(url, "SELECT total_spins FROM accounts WHERE id = " + id) - mine.spins;
            EXPECT_GE(committedUnanswered, 0) << "player " << id;
            EXPECT_LE(committedUnanswered, mine.unanswered.load()) << "player " << id;
            if (committedUnanswered == 0) {
                EXPECT_EQ(credits, kStartCredits + mine.paid + prizes) << "player " << id;
            } else {
                // The spin under way at the kill took its bet and paid what it won, both unseen.
                EXPECT_GE(credits, kStartCredits + mine.paid + prizes - 100) << "player " << id;
            }
        }
        // Each paid tour paid its three places once: what its entries hold is its pool, shared out.
        EXPECT_EQ(single(url, "SELECT count(*) FROM (SELECT t.id, t.pool_base + SUM(e.bets)::bigint / 50 AS pool, "
                              "SUM(e.bonus)::bigint AS paid FROM tours t JOIN tour_entries e ON e.tour_id = t.id "
                              "WHERE t.settled = 1 GROUP BY t.id HAVING count(*) >= 3) AS tour "
                              "WHERE paid <> pool * 50 / 100 + pool * 30 / 100 + pool * 20 / 100"),
                  0);
        EXPECT_EQ(single(url, "SELECT count(*) FROM tour_entries WHERE bonus > 0 GROUP BY tour_id ORDER BY 1 DESC LIMIT 1"), 3);
        // Bots run in one of the two and are made once, a kill or not.
        EXPECT_EQ(single(url, "SELECT count(*) FROM accounts WHERE is_bot = 1"), 3);
        EXPECT_EQ(first.stop(), 0);
        if (!killOne) {
            EXPECT_EQ(second.stop(), 0);
        }
    }
}

// The bots follow the claim: one server plays them from its start; when its claim is lost (the
// database ended its session while the test queued for the lock) it stops before anyone else
// plays; once the test lets go one server plays them again, and when that one ends the other
// takes over.
TEST(SharedDatabase, BotsPlayOnOneServerAtATimeAndAnotherTakesOver) {
    std::string why;
    PostgresCluster* cluster = PostgresCluster::shared(&why);
    if (!cluster) {
        GTEST_SKIP() << "no PostgreSQL here: " << why;
    }
    const std::string url = cluster->database("bots");
    const TempDir dir;
    const std::vector<std::string> flags = {"--database-url", url,  "--data-dir",        dir.path(),
                                            "--bots",         "3",  "--bot-interval-ms", "5"};
    std::array<std::unique_ptr<ServerProcess>, 2> servers;
    for (auto& server : servers) {
        server = std::make_unique<ServerProcess>(LANTERNA_SERVER_BINARY, flags);
    }
    // The first took the bots before it listened, so the second never could.
    EXPECT_TRUE(playsBots(*servers[0]));
    EXPECT_EQ(botLines(*servers[1]), std::vector<std::string>());
    const auto botSpins = [&] { return single(url, "SELECT COALESCE(SUM(total_spins), 0) FROM accounts WHERE is_bot = 1"); };
    EXPECT_TRUE(eventually([&] { return botSpins() > 0; }));

    std::unique_ptr<PGconn, decltype(&PQfinish)> owner(PQconnectdb(url.c_str()), PQfinish);
    PGconn* queued = owner.get();
    const std::string lock = std::to_string(PostgresStorage::kBackgroundWorkLock);
    ASSERT_EQ(PQsendQuery(queued, ("SELECT pg_advisory_lock(" + lock + ")").c_str()), 1);
    const std::string advisory = "FROM pg_locks WHERE locktype = 'advisory' AND objid = " + lock;
    ASSERT_TRUE(eventually([&] { return single(url, "SELECT count(*) " + advisory + " AND NOT granted") == 1; }));
    EXPECT_EQ(single(url, "SELECT count(*) FROM (SELECT pg_terminate_backend(pid) " + advisory + " AND granted) AS ended"), 1);
    // The lock passes to the queued test at once, before either server asks again.
    PGresult* granted = PQgetResult(queued);
    ASSERT_EQ(PQresultStatus(granted), PGRES_TUPLES_OK);
    PQclear(granted);
    while (PGresult* rest = PQgetResult(queued)) {
        PQclear(rest);
    }
    EXPECT_TRUE(eventually([&] { return lastBotLine(*servers[0]) == "bots: another server plays them now"; }));
    const int64_t spinsLeft = botSpins();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(botSpins(), spinsLeft) << "bots played while neither server held the claim";
    EXPECT_EQ(botLines(*servers[1]), std::vector<std::string>());

    owner.reset();
    ASSERT_TRUE(eventually([&] { return playsBots(*servers[0]) || playsBots(*servers[1]); }));
    EXPECT_TRUE(eventually([&] { return botSpins() > spinsLeft; }));
    EXPECT_NE(playsBots(*servers[0]), playsBots(*servers[1]));
    const size_t playing = playsBots(*servers[0]) ? 0 : 1;
    EXPECT_EQ(servers[playing]->stop(), 0);
    EXPECT_TRUE(eventually([&] { return playsBots(*servers[1 - playing]); }));
    EXPECT_EQ(single(url, "SELECT count(*) FROM accounts WHERE is_bot = 1"), 3);
}

}  // namespace
}  // namespace server::test
