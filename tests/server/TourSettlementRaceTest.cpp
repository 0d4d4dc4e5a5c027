// On PostgreSQL, a spin held up between its locks and its look while the next tour opens and is
// paid: the spin must not count in a tour already paid. The test holds the spin at each point with
// locks of its own: the account's row, and a gate inside a row policy on the tour entries, which
// the spin's look reads after its snapshot was taken. Row policies do not hold a superuser, so the
// server here uses a database of an ordinary role.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "PostgresCluster.h"
#include "TestServer.h"
#include "game/Tournament.h"

namespace server::test {
namespace {

// A session of the test's own on the server's database.
class Session {
public:
    explicit Session(const std::string& url) : m_connection(PQconnectdb(url.c_str()), PQfinish) {
        if (PQstatus(m_connection.get()) != CONNECTION_OK) {
            throw std::runtime_error(PQerrorMessage(m_connection.get()));
        }
    }
    // The first column of the first row, or empty.
    std::string run(const std::string& sql) const {
        const std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(m_connection.get(), sql.c_str()), PQclear);
        const ExecStatusType status = PQresultStatus(result.get());
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            throw std::runtime_error(sql + ": " + PQerrorMessage(m_connection.get()));
        }
        return PQntuples(result.get()) > 0 ? PQgetvalue(result.get(), 0, 0) : "";
    }

private:
    std::unique_ptr<PGconn, decltype(&PQfinish)> m_connection;
};

constexpr const char* kGate = "4242";

// Waits on the server's sessions (not on time) until one of them waits for a lock of a kind in
// `kinds` (an SQL list).
bool someoneWaitsFor(const Session& watcher, const std::string& kinds) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < limit) {
        if (watcher.run("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND wait_event IN (" + kinds +
                        ")") != "0") {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// A database owned by an ordinary role, and its address as that role.
std::string ordinaryDatabase(const PostgresCluster& cluster) {
    const std::string admin = cluster.database("tour_race");
    const Session owner(admin);
    if (owner.run("SELECT count(*) FROM pg_roles WHERE rolname = 'tour_racer'") == "0") {
        owner.run("CREATE ROLE tour_racer LOGIN");
    }
    owner.run("ALTER DATABASE tour_race OWNER TO tour_racer");
    owner.run("ALTER SCHEMA public OWNER TO tour_racer");
    return admin.substr(0, admin.find("user=")) + "user=tour_racer" + admin.substr(admin.find(" dbname="));
}

TEST(TourSettlementRace, ASpinHeldUpWhileTheNextTourOpensAndIsPaidCountsInNoPaidTour) {
    std::string why;
    const PostgresCluster* cluster = PostgresCluster::shared(&why);
    if (!cluster) {
        GTEST_SKIP() << "no PostgreSQL here: " << why;
    }
    if (testsUsePostgres()) {
        GTEST_SKIP() << "runs in the default suites, on a database of its own";
    }
    Settings settings = quickSettings();
    settings.databaseUrl = ordinaryDatabase(*cluster);
    const TestServer server(settings);
    const Player player = server.loginGuest("tv-held-up");
    ASSERT_EQ(server.get(server.spinTarget("Classic", 100, player)).status(), "ok");  // opens tour 1
    const std::string id = std::to_string(player.id);
    const std::string now = std::to_string(server.nowMilliseconds() / 1000);
    const std::string& url = settings.databaseUrl;
    const Session test(url);
    test.run("CREATE FUNCTION gate() RETURNS boolean LANGUAGE plpgsql VOLATILE AS $$ BEGIN "
             "PERFORM pg_advisory_lock_shared(" + std::string(kGate) + "); PERFORM pg_advisory_unlock_shared(" + kGate +
             "); RETURN true; END $$");
    test.run("ALTER TABLE tour_entries ENABLE ROW LEVEL SECURITY");
    test.run("ALTER TABLE tour_entries FORCE ROW LEVEL SECURITY");
    test.run("CREATE POLICY gated ON tour_entries USING (gate())");

    const Session account(url);
    account.run("BEGIN");
    // Not FOR UPDATE, which would keep out the key share that the new entry's reference takes.
    account.run("SELECT id FROM accounts WHERE id = " + id + " FOR NO KEY UPDATE");
    // However long the spin is held, its answer is waited for.
    const std::unique_ptr<httplib::Client> client = server.client();
    client->set_read_timeout(std::chrono::seconds(60));
    std::future<Reply> spin =
        std::async(std::launch::async, [&] { return server.get(*client, server.spinTarget("Classic", 100, player)); });
    // Past its tour's lock, the spin waits for the account; meanwhile the next tour opens, with the
    // player already in it.
    ASSERT_TRUE(someoneWaitsFor(test, "'tuple', 'transactionid'"));
    test.run("INSERT INTO tours(id, start_at, end_at, frozen_end_at, pool_base) VALUES(2, " + now + ", " + now + " + 300, " +
             now + " + 330, 100000)");
    test.run("INSERT INTO tour_entries(tour_id, player_id) VALUES(2, " + id + ")");
    const Session gate(url);
    gate.run("SELECT pg_advisory_lock(" + std::string(kGate) + ")");
    account.run("COMMIT");
    // The spin's look has begun and waits at the gate: tour 2 is paid now, unless the spin holds it.
    ASSERT_TRUE(someoneWaitsFor(test, "'advisory'"));
    const Session settlement(url);
    settlement.run("BEGIN");
    const bool paid = settlement.run("SELECT pg_try_advisory_xact_lock(" + std::to_string(kTourLockSpace) + ", 2)") == "t";
    if (paid) {
        settlement.run("UPDATE tours SET settled = 1 WHERE id = 2");
    }
    settlement.run("COMMIT");
    gate.run("SELECT pg_advisory_unlock(" + std::string(kGate) + ")");
    ASSERT_EQ(spin.get().status(), "ok");

    const std::string bets = test.run("SELECT bets FROM tour_entries WHERE tour_id = 2 AND player_id = " + id);
    if (paid) {
        EXPECT_EQ(bets, "0") << "the spin counted in a tour paid before it";
    } else {
        EXPECT_EQ(bets, "100") << "the spin held the tour against its payment, so it counts there";
    }
}

}  // namespace
}  // namespace server::test
