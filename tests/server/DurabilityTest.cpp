#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "PostgresCluster.h"
#include "TestServer.h"
#include "WalSyncWatch.h"
#include "game/Receipts.h"

namespace server::test {
namespace {

// Waits on the server's real threads, up to a wall-clock limit.
template <typename Condition>
bool waitFor(Condition condition, std::chrono::milliseconds patience = std::chrono::seconds(30)) {
    const auto limit = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < limit) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(Durability, ARestartKeepsAccountsTokensReceiptsAndTheTournament) {
    const TempDir dir;
    Player player;
    int64_t credits = 0;
    Json::Value standings;
    const auto purchase = [&](const TestServer& server) {
        const GoogleReceipt receipt =
            makeGoogleReceipt(Settings().storeKey, "com.vellumarc.lanterna.coins.000002", "order-restart", player.id);
        const std::string id = std::to_string(player.id);
        return server.get(server.signedTarget("/pay/verifyGoogleTVPay",
                                              {{"playerId", id}, {"data", receipt.data}, {"signature", receipt.signature}},
                                              {{"playerId", id}, {"data", receipt.data}, {"signature", receipt.signature}}));
    };
    {
        const TestServer server(quickSettings(), dir.path());
        player = server.loginGuest("tv-keep");
        for (int i = 0; i < 10; ++i) {
            ASSERT_EQ(server.get(server.spinTarget("Bomb", 100, player)).status(), "ok");
        }
        ASSERT_EQ(purchase(server).status(), "ok");
        credits = server.credits(player);
        standings = server.get("/game/app/match.getRankInfo?uid=" + std::to_string(player.id)).body;
        ASSERT_EQ(standings["total_players"].asInt(), 1);
    }
    const TestServer restarted(quickSettings(), dir.path());
    EXPECT_EQ(restarted.credits(player), credits);  // the old token still works
    EXPECT_EQ(purchase(restarted).status(), "duplicate_receipt");
    const Json::Value again = restarted.get("/game/app/match.getRankInfo?uid=" + std::to_string(player.id)).body;
    EXPECT_EQ(again["current_tour_id"], standings["current_tour_id"]);
    EXPECT_EQ(again["player_range"], standings["player_range"]);
    EXPECT_EQ(again["jackpot"], standings["jackpot"]);
    const Player back = restarted.loginGuest("tv-keep");
    EXPECT_EQ(back.id, player.id);
    EXPECT_EQ(back.login["total_lifetime_spins"].asInt(), 10);
    EXPECT_EQ(back.login["credits"].asInt64(), credits);
}

// Every write the client was answered for is on disk, not only in the kernel's cache: after each
// answer, no write to the WAL is left unsynced. The file layer stalls each sync, so an answer sent
// before the sync ended would arrive first. With "normal", commits reach the disk only at the
// background checkpoints, and answers overtake them.
TEST(Durability, AWriteIsSyncedBeforeItIsAnswered) {
    if (testsUsePostgres()) {
        GTEST_SKIP() << "SQLite's file layer";
    }
    for (const auto& [sync, everyAnswerSynced] : {std::pair{"full", true}, std::pair{"normal", false}}) {
        const WalSyncWatch watch;
        Settings settings = quickSettings();
        settings.sqliteSynchronous = sync;
        const TestServer server(settings);
        const Player player = server.loginGuest("tv-synced");
        const std::string id = std::to_string(player.id);
        int unsyncedAnswers = 0;
        constexpr int kWrites = 40;
        for (int i = 0; i < kWrites; ++i) {
            Reply reply;
            if (i % 10 == 9) {
                const GoogleReceipt receipt = makeGoogleReceipt(settings.storeKey, "com.vellumarc.lanterna.coins.000002",
                                                                "order-synced-" + std::to_string(i), player.id);
                reply = server.get(server.signedTarget(
                    "/pay/verifyGoogleTVPay", {{"playerId", id}, {"data", receipt.data}, {"signature", receipt.signature}},
                    {{"playerId", id}, {"data", receipt.data}, {"signature", receipt.signature}}));
            } else {
                reply = server.get(server.spinTarget("Bomb", 100, player));
            }
            ASSERT_EQ(reply.status(), "ok") << sync << " " << i;
            if (watch.unsyncedWrites() > 0) {
                ++unsyncedAnswers;
                if (everyAnswerSynced) {
                    ADD_FAILURE() << "answer " << i << " before its sync: " << watch.lastWrite();
                }
            }
        }
        if (everyAnswerSynced) {
            EXPECT_EQ(unsyncedAnswers, 0) << sync;
            EXPECT_GE(watch.syncs(), kWrites) << sync;
        } else {
            EXPECT_GT(unsyncedAnswers, 0) << sync;
        }
    }
}

// The file layer holds every sync of the WAL: no spin may be answered while its sync is held, and
// a read answered meanwhile must not show what that spin changed.
TEST(Durability, NoAnswerShowsAChangeBeforeItsSyncEnded) {
    if (testsUsePostgres()) {
        GTEST_SKIP() << "SQLite's file layer";
    }
    WalSyncWatch watch;
    const TestServer server;
    const Player first = server.loginGuest("tv-held-1");
    const Player second = server.loginGuest("tv-held-2");
    // The first spins open the tour, in a write of its own.
    ASSERT_EQ(server.get(server.spinTarget("Bomb", 100, first)).status(), "ok");
    ASSERT_EQ(server.get(server.spinTarget("Bomb", 100, second)).status(), "ok");
    const int64_t creditsBefore = server.credits(first);
    std::atomic<int> spinsAnsweredWhileHeld{0};
    std::atomic<int> readsShowingTheSpinWhileHeld{0};
    std::future<Reply> firstSpin;
    std::future<Reply> secondSpin;
    std::future<int64_t> shownCredits;
    // Before the futures wait for their answers, also when an assertion ends the test early.
    const std::unique_ptr<WalSyncWatch, void (*)(WalSyncWatch*)> letGoAtEnd(&watch,
                                                                           [](WalSyncWatch* held) { held->letSyncsGo(); });
    const auto spin = [&](const Player& player) {
        return std::async(std::launch::async, [&, player] {
            Reply reply = server.get(server.spinTarget("Bomb", 100, player));
            if (watch.holding()) {
                ++spinsAnsweredWhileHeld;
            }
            return reply;
        });
    };
    watch.holdSyncs();
    firstSpin = spin(first);
    ASSERT_TRUE(waitFor([&] { return watch.heldSyncs() > 0; }));
    secondSpin = spin(second);
    shownCredits = std::async(std::launch::async, [&] {
        const int64_t credits = server.credits(first);
        if (watch.holding() && credits != creditsBefore) {
            ++readsShowingTheSpinWhileHeld;
        }
        return credits;
    });
    // An answer that does not wait for its sync comes within milliseconds.
    EXPECT_FALSE(waitFor([&] { return spinsAnsweredWhileHeld > 0; }, std::chrono::milliseconds(200)));
    watch.letSyncsGo();
    const Reply spun = firstSpin.get();
    ASSERT_EQ(spun.status(), "ok");
    EXPECT_EQ(secondSpin.get().status(), "ok");
    shownCredits.get();
    EXPECT_EQ(spinsAnsweredWhileHeld, 0);
    EXPECT_EQ(readsShowingTheSpinWhileHeld, 0);
    EXPECT_EQ(server.credits(first), spun.body["result"]["account"]["credits"].asInt64());
    EXPECT_EQ(watch.unsyncedWrites(), 0) << watch.lastWrite();
}

// A write whose sync fails is answered as failed and changes nothing; the writes after it, once
// the disk syncs again, are served.
TEST(Durability, AWriteWhoseSyncFailsIsRefusedAndChangesNothing) {
    if (testsUsePostgres()) {
        GTEST_SKIP() << "SQLite's file layer";
    }
    WalSyncWatch watch;
    const TestServer server;
    const Player player = server.loginGuest("tv-failing");
    ASSERT_EQ(server.get(server.spinTarget("Bomb", 100, player)).status(), "ok");
    const int64_t creditsBefore = server.credits(player);
    watch.failSyncs(true);
    EXPECT_EQ(server.get(server.spinTarget("Bomb", 100, player)).status(), "server_error");
    watch.failSyncs(false);
    EXPECT_EQ(server.credits(player), creditsBefore);
    EXPECT_EQ(server.storedTexts("SELECT total_spins FROM accounts WHERE id = " + std::to_string(player.id)).at(0),
              "1");
    const Reply after = server.get(server.spinTarget("Bomb", 100, player));
    ASSERT_EQ(after.status(), "ok");
    EXPECT_EQ(server.credits(player), after.body["result"]["account"]["credits"].asInt64());
    std::vector<std::string> failures;
    for (const std::string& line : server.logLines()) {
        if (line.find("request failed: ") != std::string::npos) {
            failures.push_back(line);
        }
    }
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("disk I/O error"), std::string::npos) << failures[0];
}

TEST(Startup, ASecondServerCannotTakeAPortAlreadyServed) {
    const TestServer first;
    const TempDir otherDir;
    Settings settings = quickSettings();
    settings.port = first.port();
    // A directory of its own leaves the port as the only thing the two servers share.
    settings.dataDir = otherDir.path();
    EXPECT_THROW(Server(ServerOptions{settings}), std::runtime_error);
    EXPECT_EQ(first.get("/game/app/lastWin.getLastWin").status(), "ok");
}

TEST(Bots, KeepRankingsAndTheTickerMovingAndAreCreatedOnce) {
    const TempDir dir;
    Settings settings = quickSettings();
    settings.bots = 3;
    settings.botIntervalMs = 1;
    {
        const TestServer server(settings, dir.path());
        const Player player = server.loginGuest("tv-alone");
        const std::string match = "/game/app/match.getRankInfo?uid=" + std::to_string(player.id);
        // Three, not four: the player has logged in but not spun, so the standings hold the bots
        // alone.
        EXPECT_TRUE(waitFor([&] { return server.get(match).body["total_players"].asInt() == 3; }));
        EXPECT_TRUE(waitFor([&] { return server.get("/game/app/lastWin.getLastWin").body["last_win_id"].asInt() > 0; }));
        const Json::Value feed = server.get("/game/app/lastWin.getLastWin").body;
        EXPECT_NE(feed["last_win"]["uid"].asString(), std::to_string(player.id));
        EXPECT_FALSE(feed["player_info"]["name"].asString().empty());
        EXPECT_EQ(server.get(match).body["player_range"].size(), 3u);
    }
    const TestServer restarted(settings, dir.path());
    // Three bots and the player. Bots created again at the restart would make seven.
    EXPECT_EQ(restarted.countRows("accounts"), 4);
}

}  // namespace
}  // namespace server::test
