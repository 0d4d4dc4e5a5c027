#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "TestServer.h"

namespace server::test {
namespace {

int64_t sum(const Json::Value& values) {
    int64_t total = 0;
    for (const Json::Value& v : values) {
        total += v.asInt64();
    }
    return total;
}

// "[500,1000]": numbers joined by commas, as the services write them.
std::string compactList(const Json::Value& values) {
    std::string text = "[";
    for (const Json::Value& v : values) {
        text += (text.size() > 1 ? "," : "") + std::to_string(v.asInt64());
    }
    return text + "]";
}

TEST(TimedBonus, CountsDownAndPaysOnlyWhenDue) {
    TestServer server;
    const Player player = server.loginGuest("tv-bonus");
    const int64_t start = server.credits(player);

    Reply time = server.get(server.playerTarget("/player/gettimeuntilbonus", player.id));
    ASSERT_EQ(time.status(), "ok");
    EXPECT_EQ(time.body["seconds"].asInt64(), 600);
    EXPECT_EQ(time.body["server_time"].asInt64(), server.nowMilliseconds());
    EXPECT_EQ(time.body["credits_to_award"].asInt64(), server.settings().bonusCredits);
    EXPECT_TRUE(time.body.isMember("msg_count"));

    // 599 of the 600 seconds leave one to go: still refused. The one second added below makes it
    // due exactly.
    server.advanceSeconds(599);
    EXPECT_EQ(server.get(server.playerTarget("/player/gettimeuntilbonus", player.id)).body["seconds"].asInt64(), 1);
    const Reply early = server.get(server.playerTarget("/player/collectbonus", player.id));
    EXPECT_EQ(early.status(), "not_due");
    EXPECT_EQ(server.credits(player), start);

    server.advanceSeconds(1);
    EXPECT_EQ(server.get(server.playerTarget("/player/gettimeuntilbonus", player.id)).body["seconds"].asInt64(), 0);
    const Reply collected = server.get(server.playerTarget("/player/collectbonus", player.id));
    ASSERT_EQ(collected.status(), "ok");
    EXPECT_EQ(collected.body["newCredits"].asInt64(), start + server.settings().bonusCredits);
    EXPECT_EQ(collected.body["server_time"].asInt64(), server.nowMilliseconds());
    // Collecting starts the countdown again at 600, so an immediate second collect is too early
    // and pays nothing.
    EXPECT_EQ(server.get(server.playerTarget("/player/collectbonus", player.id)).status(), "not_due");
    EXPECT_EQ(server.get(server.playerTarget("/player/gettimeuntilbonus", player.id)).body["seconds"].asInt64(), 600);
    EXPECT_EQ(server.credits(player), start + server.settings().bonusCredits);
}

TEST(TimedBonus, RefusesBadKeysAndUnknownPlayers) {
    TestServer server;
    const Player player = server.loginGuest("tv-bonus");
    // The bonus is due before any case runs, so a refusal cannot come from the timer.
    server.advanceSeconds(600);
    const std::string id = std::to_string(player.id);
    // The second case has a properly signed key, but for the id with a 0 added, such as 10 for
    // player 1. The fourth shows that a malformed id is reported ahead of its bad key.
    const struct {
        std::string target;
        const char* status;
    } cases[] = {
        {"/player/collectbonus?playerId=" + id + "&key=ffffffffffffffffffffffffffffffff", "invalid_key"},
        {server.signedTarget("/player/collectbonus", {{"playerId", id}}, {{"playerId", id + "0"}}), "invalid_key"},
        {server.playerTarget("/player/collectbonus", 9999), "unknown_player"},
        {"/player/collectbonus?playerId=abc&key=x", "invalid_parameter"},
        {"/player/collectday?key=x", "invalid_parameter"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(server.get(c.target).status(), c.status) << c.target;
    }
    EXPECT_EQ(server.credits(player), server.settings().startCredits);
}

TEST(DailyBonus, OncePerDayWithMorePicksOnConsecutiveDays) {
    TestServer server;
    Player player = server.loginGuest("tv-daily");
    const struct {
        int64_t advanceDays;
        int64_t dayLevel;
    } days[] = {{0, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 1}};
    for (const auto& day : days) {
        server.advanceSeconds(day.advanceDays * 86400);
        player = server.loginGuest("tv-daily");
        const Json::Value login = player.login;
        ASSERT_EQ(login["daily_bonus"].asInt(), 1);
        const int64_t picks = std::min<int64_t>(day.dayLevel, 5);
        EXPECT_EQ(login["day_level"].asInt64(), day.dayLevel);
        EXPECT_EQ(login["day_bonus"].size(), static_cast<unsigned>(picks));
        EXPECT_EQ(login["day_miss_bonus"].size(), static_cast<unsigned>(15 - picks));
        EXPECT_EQ(login["day_next_bonus_cnt"].asInt64(), std::min<int64_t>(day.dayLevel + 1, 5));

        // The offer is kept for the day as compact text, its members in name order.
        EXPECT_EQ(server.storedTexts("SELECT daily_offer FROM accounts WHERE id = " + std::to_string(player.id)),
                  std::vector<std::string>{"{\"missed\":" + compactList(login["day_miss_bonus"]) + ",\"prizes\":" +
                                           compactList(login["day_bonus"]) + ",\"streak\":" +
                                           std::to_string(day.dayLevel) + "}"});
        // A second log-in the same day offers the same prizes.
        player = server.loginGuest("tv-daily");
        EXPECT_EQ(player.login["day_bonus"], login["day_bonus"]);

        const int64_t before = server.credits(player);
        const Reply collected = server.get(server.playerTarget("/player/collectday", player.id));
        ASSERT_EQ(collected.status(), "ok");
        EXPECT_EQ(collected.body["newCredits"].asInt64(), before + sum(login["day_bonus"]));

        EXPECT_EQ(server.get(server.playerTarget("/player/collectday", player.id)).status(), "already_collected");
        EXPECT_EQ(server.credits(player), before + sum(login["day_bonus"]));
        EXPECT_EQ(server.loginGuest("tv-daily").login["daily_bonus"].asInt(), 0);
    }
}

}  // namespace
}  // namespace server::test
