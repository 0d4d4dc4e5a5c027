#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <stdexcept>

#include "PostgresCluster.h"
#include "TestServer.h"
#include "game/Receipts.h"

namespace server::test {
namespace {

// Overwrites the second half of the page that holds the accounts, where their cells live.
void damageAccountsPage(const std::string& dataDir) {
    const std::string path = dataDir + "/lanterna.db";
    int64_t page = 0;
    int64_t pageSize = 0;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        const auto single = [db](const char* sql) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
            sqlite3_step(statement);
            const int64_t value = sqlite3_column_int64(statement, 0);
            sqlite3_finalize(statement);
            return value;
        };
        // The root page of accounts holds the rows themselves while the table is small enough for
        // one page.
        page = single("SELECT rootpage FROM sqlite_schema WHERE name = 'accounts'");
        pageSize = single("PRAGMA page_size");
        sqlite3_close(db);
    }
    ASSERT_GT(page, 0);
    // Opened for reading and writing: with out alone the file would be emptied first.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // Pages count from 1. For page 3 of 4096 bytes this is 2 * 4096 + 2048 = 10240, and the 2048
    // bytes of garbage end just where page 4 begins.
    file.seekp((page - 1) * pageSize + pageSize / 2);
    const std::string garbage(static_cast<size_t>(pageSize / 2), '\xa5');
    file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    ASSERT_TRUE(file.good());
}

TEST(DamagedData, AServerRefusesADamagedDatabaseFileWithAClearReason) {
    if (testsUsePostgres()) {
        GTEST_SKIP() << "a damaged SQLite file";
    }
    const TempDir dir;
    {
        // The block ends this server before its file is touched; dir lives on and keeps the file
        // for the next one.
        const TestServer server(quickSettings(), dir.path());
        for (int i = 0; i < 3; ++i) {
            server.loginGuest("tv-damaged-" + std::to_string(i));
        }
    }
    damageAccountsPage(dir.path());
    Settings settings = quickSettings();
    settings.dataDir = dir.path();
    try {
        // Built directly, as the constructor must throw. Reaching the next line means the damaged
        // file was accepted.
        Server refused{ServerOptions{settings}};
        FAIL() << "served a damaged database";
    } catch (const std::runtime_error& error) {
        const std::string reason = error.what();
        EXPECT_NE(reason.find("database " + dir.path() + "/lanterna.db is damaged ("), std::string::npos) << reason;
        EXPECT_NE(reason.find("refusing to serve it"), std::string::npos) << reason;
    }
}

struct DamagedRow {
    const char* damage;  // run straight on the file; ?ID stands for the player's id
    std::function<std::string(const TestServer&, const Player&)> request;
};

// Replaces the first ?ID only; text without one comes back unchanged.
std::string replaceId(std::string sql, int64_t id) {
    const size_t at = sql.find("?ID");
    return at == std::string::npos ? sql : sql.replace(at, 3, std::to_string(id));
}

// Rows that point at rows gone, and counters behind their rows: the page check passes, yet a new
// tour would take over the old entries, or a new account an id in use. The server refuses to start
// and names every damage.
TEST(DamagedData, AServerRefusesBrokenReferencesAndNamesThem) {
    // PostgreSQL enforces the references unless a session turns its triggers off.
    const std::string unchecked = testsUsePostgres() ? "SET session_replication_role = replica; " : "";
    const struct {
        std::string damage;  // ?ID stands for the player's id
        std::vector<std::string> named;
        bool postgresOnly;
    } cases[] = {
        {"DELETE FROM tours",
         {"2 tour entries without their tour", "the tour sequence is behind its entries (next 1, in use up to 1)"},
         false},
        {"DELETE FROM accounts WHERE id = ?ID",
         {"1 tour entries without their account", "1 purchases without their account", "ticker wins without"},
         false},
        {"UPDATE tour_entries SET tour_id = 7", {"tour entries without their tour", "(next 2, in use up to 7)"}, false},
        {"SELECT setval(pg_get_serial_sequence('accounts', 'id'), 1)",
         {"the account sequence is behind its accounts (next 2, in use up to 2)"},
         true},
    };
    for (const auto& c : cases) {
        if (c.postgresOnly && !testsUsePostgres()) {
            continue;
        }
        const TempDir dir;
        {
            const TestServer server(quickSettings(), dir.path());
            const Player player = server.loginGuest("tv-references");
            const Player second = server.loginGuest("tv-references-2");
            ASSERT_EQ(server.get(server.spinTarget("Classic", 100, player)).status(), "ok");
            ASSERT_EQ(server.get(server.spinTarget("Classic", 100, second)).status(), "ok");
            const GoogleReceipt receipt =
                makeGoogleReceipt(Settings().storeKey, "com.vellumarc.lanterna.coins.000001", "order-ref", player.id);
            const std::string id = std::to_string(player.id);
            ASSERT_EQ(server.get(server.signedTarget("/pay/verifyGoogleTVPay",
                                                     {{"playerId", id}, {"data", receipt.data}, {"signature", receipt.signature}},
                                                     {{"playerId", id}, {"data", receipt.data}, {"signature", receipt.signature}}))
                          .status(),
                      "ok");
            server.changeStored("INSERT INTO wins(player_id, machine_id, bet, win, at) VALUES(" + id + ", 1, 100, 5000, 0)");
            server.changeStored(unchecked + replaceId(c.damage, player.id));
        }
        try {
            const TestServer refused(quickSettings(), dir.path());
            ADD_FAILURE() << "served after " << c.damage;
        } catch (const std::runtime_error& error) {
            const std::string reason = error.what();
            EXPECT_NE(reason.find(" is damaged ("), std::string::npos) << reason;
            EXPECT_NE(reason.find("); refusing to serve it"), std::string::npos) << reason;
            for (const std::string& named : c.named) {
                EXPECT_NE(reason.find(named), std::string::npos) << c.damage << ": " << reason;
            }
        }
    }
}

TEST(DamagedData, ARowOfTheWrongKindAnswersAServerErrorNeverOk) {
    if (testsUsePostgres()) {
        GTEST_SKIP() << "PostgreSQL's column types hold no value of another kind";
    }
    const auto login = [](const TestServer& server, const Player&) { return server.loginTarget("tv-row"); };
    const auto info = [](const TestServer&, const Player& player) {
        return "//user/getUserInfo/playerId/" + std::to_string(player.id) + "/token/" + player.token;
    };
    const auto spin = [](const TestServer& server, const Player& player) {
        return server.spinTarget("Classic", 100, player);
    };
    const auto standings = [](const TestServer&, const Player& player) {
        return "/game/app/match.getRankInfo?uid=" + std::to_string(player.id);
    };
    const auto bonus = [](const TestServer& server, const Player& player) {
        return server.playerTarget("/player/gettimeuntilbonus", player.id);
    };
    const auto lastWin = [](const TestServer&, const Player&) { return std::string("/game/app/lastWin.getLastWin"); };
    // SQLite keeps text in a number column when it cannot convert it, so 'lots' stays as it is.
    // The same damage is tried through several requests, as each has to notice it. The last row is
    // well formed but belongs to a player no account has.
    const std::vector<DamagedRow> cases = {
        {"UPDATE accounts SET credits = 'lots' WHERE id = ?ID", login},
        {"UPDATE accounts SET credits = 'lots' WHERE id = ?ID", info},
        {"UPDATE accounts SET credits = 'lots' WHERE id = ?ID", spin},
        {"UPDATE accounts SET bonus_due_at = 'soon' WHERE id = ?ID", bonus},
        {"UPDATE accounts SET name = X'00ff' WHERE id = ?ID", login},
        {"UPDATE accounts SET token_hash = X'07' WHERE id = ?ID", spin},
        {"UPDATE tour_entries SET win = 'x' WHERE player_id = ?ID", standings},
        {"UPDATE tour_entries SET win = 'x' WHERE player_id = ?ID", spin},
        {"INSERT INTO wins(player_id, machine_id, bet, win, at) VALUES(?ID + 1000, 1, 100, 5000, 0)", lastWin},
    };
    for (const DamagedRow& row : cases) {
        // A new server for each row, so no damage carries over.
        const TestServer server;
        const Player player = server.loginGuest("tv-row");
        // This spin puts the player into the tournament, without which the tour_entries updates
        // would match no row.
        ASSERT_EQ(server.get(server.spinTarget("Classic", 100, player)).status(), "ok");
        server.changeStored(replaceId(row.damage, player.id));
        const std::string target = row.request(server, player);
        const Reply reply = server.get(target);
        EXPECT_EQ(reply.status(), "server_error") << row.damage << " then " << target;
        EXPECT_EQ(reply.httpStatus, 500) << row.damage << " then " << target;
    }
}

}  // namespace
}  // namespace server::test
