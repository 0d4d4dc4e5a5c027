#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "TestServer.h"

namespace server::test {
namespace {

struct Books {
    int64_t bets = 0;
    int64_t paid = 0;  // wins and level-up bonuses
    int spins = 0;
    int refused = 0;
};

// `threads` clients, each on its own connection, spin one account as fast as they can: `spinsEach`
// spins, or until the first refusal when `untilRefused` (a balance below the bet stays there).
std::vector<Books> spinTogether(const TestServer& server, const Player& player, int threads, int spinsEach,
                                int64_t bet, bool untilRefused = false) {
    std::vector<Books> books(static_cast<size_t>(threads));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            const auto client = server.client();
            const char* stems[] = {"Classic", "Bomb", "Cherry", "SSeven"};
            for (int i = 0; i < spinsEach; ++i) {
                const Reply reply = server.get(*client, server.spinTarget(stems[(t + i) % 4], bet, player));
                Books& mine = books[static_cast<size_t>(t)];
                if (reply.status() == "insufficient_credits") {
                    ++mine.refused;
                    if (untilRefused) {
                        break;
                    }
                    continue;
                }
                ASSERT_EQ(reply.status(), "ok");
                const Json::Value& result = reply.body["result"];
                const Json::Value& data = result["data"];
                mine.bets += bet;
                mine.paid += data[data.size() - 1]["total_win"].asInt64() + result["account"]["level_up_bonus"].asInt64();
                ++mine.spins;
                EXPECT_GE(result["account"]["credits"].asInt64(), 0);
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    return books;
}

Books total(const std::vector<Books>& books) {
    Books sum;
    for (const Books& b : books) {
        sum.bets += b.bets;
        sum.paid += b.paid;
        sum.spins += b.spins;
        sum.refused += b.refused;
    }
    return sum;
}

TEST(Concurrency, SimultaneousSpinsOnOneAccountLoseNoUpdate) {
    Settings settings = quickSettings();
    settings.startCredits = 10'000'000;
    const TestServer server(settings);
    const Player player = server.loginGuest("tv-busy");
    const Books books = total(spinTogether(server, player, 8, 40, 100));
    EXPECT_EQ(books.spins, 320);
    EXPECT_EQ(server.credits(player), 10'000'000 - books.bets + books.paid);
    const Json::Value login = server.loginGuest("tv-busy").login;
    EXPECT_EQ(login["total_lifetime_spins"].asInt(), 320);
    EXPECT_EQ(login["experience"].asInt64(), books.bets);
}

TEST(Concurrency, RacingSpinsNeverOverdrawTheBalance) {
    Settings settings = quickSettings();
    settings.startCredits = 2000;
    const TestServer server(settings);
    // Level-up bonuses give back about a tenth of what is bet, so now and then a balance that
    // wins early never runs dry; such a player is left and the race run again with another.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const Player player = server.loginGuest("tv-thin-" + std::to_string(attempt));
        const Books books = total(spinTogether(server, player, 8, 300, 500, true));
        const int64_t credits = server.credits(player);
        EXPECT_GE(credits, 0);
        EXPECT_EQ(credits, 2000 - books.bets + books.paid);
        if (books.refused > 0) {
            // Once the balance is below the bet every spin is refused, and it stays there.
            EXPECT_LT(credits, 500);
            EXPECT_EQ(server.get(server.spinTarget("Classic", 500, player)).status(), "insufficient_credits");
            EXPECT_EQ(server.credits(player), credits);
            return;
        }
    }
    FAIL() << "no balance ran dry in five races";
}

}  // namespace
}  // namespace server::test
