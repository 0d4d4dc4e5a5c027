#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "TestServer.h"

namespace server::test {
namespace {

struct MachinePath {
    const char* stem;  // as the client writes it in "lanterna<stem>.spin"
    int id;
};

constexpr MachinePath kMachines[] = {
    {"Diamond", 101}, {"RedHot", 102}, {"America", 103}, {"Clover", 104},   {"Cherry", 105}, {"Highfive", 108},
    {"SWheel", 109},  {"Money", 110},  {"SSeven", 111},  {"Dice", 112},     {"Classic", 113}, {"Equation", 114},
    {"Bomb", 115},    {"Sicbo", 116},  {"Chip", 117},    {"Fruit", 118},    {"Royal", 119},  {"Flash", 120},
};

Settings richSettings() {
    Settings settings = quickSettings();
    settings.startCredits = 1'000'000'000;
    return settings;
}

using Column = std::vector<int>;

Column column(const Json::Value& result, int reel) {
    Column cells;
    for (const Json::Value& cell : result["matrix"][reel]) {
        cells.push_back(cell.asInt());
    }
    return cells;
}

// Checks the account arithmetic of one answer against the balance before it; returns the new balance.
int64_t expectBalanced(const Reply& reply, int64_t before, int64_t bet) {
    const Json::Value& result = reply.body["result"];
    const Json::Value& data = result["data"];
    EXPECT_EQ(result["bet"].asInt64(), bet);
    const int64_t totalWin = data[data.size() - 1]["total_win"].asInt64();
    const int64_t credits = result["account"]["credits"].asInt64();
    EXPECT_EQ(credits, before - bet + totalWin + result["account"]["level_up_bonus"].asInt64());
    return credits;
}

class SpinTest : public ::testing::Test {
protected:
    // Spins `stem` at `bet` until `wanted` holds for an answer (at most `limit` spins), checking the
    // shape and arithmetic of every answer on the way.
    Json::Value spinUntil(const std::string& stem, int64_t bet, const std::function<bool(const Json::Value&)>& wanted,
                          int limit = 4000) {
        for (int i = 0; i < limit; ++i) {
            const Reply reply = m_server.get(*m_client, m_server.spinTarget(stem, bet, m_player));
            EXPECT_EQ(reply.status(), "ok");
            if (reply.status() != "ok") {
                return {};
            }
            const Json::Value& data = reply.body["result"]["data"];
            EXPECT_GE(data.size(), 1u);
            for (const Json::Value& result : data) {
                EXPECT_EQ(result["matrix"].size(), 3u);
                for (const Json::Value& reel : result["matrix"]) {
                    EXPECT_EQ(reel.size(), 3u);
                }
            }
            m_credits = expectBalanced(reply, m_credits, bet);
            if (wanted(reply.body["result"])) {
                return reply.body["result"];
            }
        }
        ADD_FAILURE() << stem << ": the wanted answer did not come in " << limit << " spins";
        return {};
    }

    TestServer m_server{richSettings()};
    Player m_player = m_server.loginGuest("tv-spin");
    std::unique_ptr<httplib::Client> m_client = m_server.client();
    int64_t m_credits = m_server.credits(m_player);
};

TEST_F(SpinTest, EveryMachineAnswersAtItsAddressAndKeepsTheBooks) {
    int64_t experience = 0;
    for (const MachinePath& machine : kMachines) {
        const Json::Value result = spinUntil(machine.stem, 100, [](const Json::Value&) { return true; });
        experience += 100;
        EXPECT_EQ(result["account"]["exp"].asInt64(), experience) << machine.stem;
        EXPECT_TRUE(result["account"].isMember("level_up_xp"));
        EXPECT_TRUE(result["account"].isMember("is_level_up"));
    }
    EXPECT_EQ(m_server.credits(m_player), m_credits);
    EXPECT_EQ(m_server.loginGuest("tv-spin").login["total_lifetime_spins"].asInt(), 18);
}

TEST_F(SpinTest, LevelUpPaysItsBonusInTheSameAnswer) {
    const Json::Value result = spinUntil("Classic", 1000, [](const Json::Value& r) { return r["account"]["is_level_up"].asBool(); }, 1);
    EXPECT_EQ(result["account"]["level"].asInt(), 2);
    EXPECT_EQ(result["account"]["level_up_bonus"].asInt64(), 700);
    EXPECT_EQ(result["account"]["level_up_xp"].asInt64(), 3000);
    EXPECT_EQ(result["level_up_unlock"]["unlock_bet"].asInt64(), 50);
}

TEST_F(SpinTest, BadRequestsAreRefusedAndChangeNothing) {
    const std::string id = std::to_string(m_player.id);
    const struct {
        std::string target;
        const char* status;
    } cases[] = {
        {m_server.spinTarget("Classic", 10, {m_player.id, "0123456789abcdef0123456789abcdef", {}}), "invalid_token"},
        {m_server.spinTarget("Classic", 10, {m_player.id + 1, m_player.token, {}}), "invalid_token"},
        {m_server.spinTarget("Classic", 7, m_player), "invalid_bet"},
        {m_server.spinTarget("Classic", 0, m_player), "invalid_bet"},
        {m_server.spinTarget("Classic", -10, m_player), "invalid_bet"},
        {m_server.spinTarget("Classic", 20000, m_player), "invalid_bet"},
        {m_server.spinTarget("Nowhere", 10, m_player), "unknown_machine"},
        {"/game/app/lanternaClassic.spin?bet=ten&uid=" + id + "&token=" + m_player.token, "invalid_parameter"},
        {"/game/app/lanternaClassic.spin?bet=010&uid=" + id + "&token=" + m_player.token, "invalid_parameter"},
        {"/game/app/lanternaClassic.spin?bet=-010&uid=" + id + "&token=" + m_player.token, "invalid_parameter"},
        {"/game/app/lanternaClassic.spin?bet=10&token=" + m_player.token, "invalid_parameter"},
        {"/game/app/lanternaClassic.spin?bet=10&uid=" + id, "invalid_parameter"},
    };
    for (const auto& c : cases) {
        const Reply reply = m_server.get(c.target);
        EXPECT_EQ(reply.status(), c.status) << c.target;
        EXPECT_FALSE(reply.body.isMember("result"));
    }
    EXPECT_EQ(m_server.credits(m_player), m_credits);
    EXPECT_EQ(m_server.loginGuest("tv-spin").login["total_lifetime_spins"].asInt(), 0);
    EXPECT_EQ(m_server.countRows("tour_entries"), 0);
}

TEST(SpinCredits, ASpinBeyondTheBalanceIsRefused) {
    Settings settings = quickSettings();
    settings.startCredits = 99;
    const TestServer server(settings);
    const Player player = server.loginGuest("tv-poor");
    const Reply refused = server.get(server.spinTarget("Classic", 100, player));
    EXPECT_EQ(refused.status(), "insufficient_credits");
    EXPECT_EQ(server.credits(player), 99);
    EXPECT_EQ(server.countRows("tour_entries"), 0);

    const Reply paid = server.get(server.spinTarget("Classic", 50, player));
    ASSERT_EQ(paid.status(), "ok");
    EXPECT_EQ(server.credits(player), expectBalanced(paid, 99, 50));
}

// A reel of a slide result is its first column moved by one cell, or unchanged.
bool isNudgedOrSame(const Column& before, const Column& after) {
    const bool down = after[1] == before[0] && after[2] == before[1];
    const bool up = after[0] == before[1] && after[1] == before[2];
    return before == after || down || up;
}

TEST_F(SpinTest, SlideMachinesNudgeTheirSecondResultByOneCell) {
    for (const char* stem : {"Cherry", "Highfive"}) {
        const Json::Value result = spinUntil(stem, 10, [](const Json::Value& r) { return r["data"].size() == 2; });
        ASSERT_EQ(result["data"].size(), 2u) << stem;
        const Json::Value& first = result["data"][0];
        const Json::Value& second = result["data"][1];
        int moved = 0;
        for (int reel = 0; reel < 3; ++reel) {
            EXPECT_TRUE(isNudgedOrSame(column(first, reel), column(second, reel))) << stem << " reel " << reel;
            moved += column(first, reel) != column(second, reel) ? 1 : 0;
        }
        EXPECT_GE(moved, 1) << stem;
        EXPECT_EQ(first["win"].asInt64(), 0) << stem;
    }
}

TEST_F(SpinTest, SingleRespinsHoldTheOtherReels) {
    for (const char* stem : {"SSeven", "Flash", "Money"}) {
        const Json::Value result = spinUntil(stem, 10, [](const Json::Value& r) { return r["data"].size() > 1; });
        ASSERT_EQ(result["data"].size(), 2u) << stem;
        const Json::Value& second = result["data"][1];
        if (std::string(stem) == "Money") {
            continue;
        }
        const int respin = second["respinColumn"].asInt();
        ASSERT_GE(respin, 1) << stem;
        ASSERT_LE(respin, 3) << stem;
        for (int reel = 0; reel < 3; ++reel) {
            if (reel != respin - 1) {
                EXPECT_EQ(column(result["data"][0], reel), column(second, reel)) << stem << " reel " << reel;
            }
        }
        if (std::string(stem) == "SSeven") {
            ASSERT_EQ(second["holdColumn"].size(), 3u);
            EXPECT_EQ(second["holdColumn"][respin - 1].asInt(), 0);
        }
    }
}

TEST_F(SpinTest, RespinSeriesAddUpTheirWins) {
    for (const char* stem : {"SWheel", "Dice", "Bomb", "Sicbo", "Chip"}) {
        const Json::Value result = spinUntil(stem, 10, [](const Json::Value& r) { return r["data"].size() > 1; });
        const Json::Value& data = result["data"];
        ASSERT_GT(data.size(), 1u) << stem;
        int64_t running = 0;
        for (const Json::Value& step : data) {
            running += step["win"].asInt64() + step["respin_win"].asInt64();
            EXPECT_GE(step["total_win"].asInt64(), 0);
            if (std::string(stem) == "Bomb") {
                EXPECT_TRUE(step.isMember("respin_win"));
            }
        }
        EXPECT_EQ(data[data.size() - 1]["total_win"].asInt64(), running) << stem;
    }
}

TEST_F(SpinTest, HighWinsReachTheTickerWithTheirWinner) {
    EXPECT_EQ(m_server.get("/game/app/lastWin.getLastWin").body["last_win_id"].asInt(), 0);
    const Json::Value result = spinUntil("Classic", 10, [](const Json::Value& r) {
        const Json::Value& data = r["data"];
        return data[data.size() - 1]["total_win"].asInt64() >= 100;
    });
    const Json::Value& data = result["data"];
    const Reply feed = m_server.get("/game/app/lastWin.getLastWin");
    ASSERT_EQ(feed.status(), "ok");
    EXPECT_GT(feed.body["last_win_id"].asInt(), 0);
    EXPECT_EQ(feed.body["last_win"]["uid"].asString(), std::to_string(m_player.id));
    EXPECT_EQ(feed.body["last_win"]["win"].asInt64(), data[data.size() - 1]["total_win"].asInt64());
    EXPECT_EQ(feed.body["last_win"]["bet"].asInt(), 10);
    EXPECT_EQ(feed.body["player_info"]["name"].asString(), m_player.login["name"].asString());
    EXPECT_EQ(feed.body["cd_time"].asInt(), m_server.settings().feedInterval);
}

}  // namespace
}  // namespace server::test

namespace server::test {
namespace {

// The matrices of `count` spins of one player on a fresh server with `seed`.
std::vector<Json::Value> seededSpins(int64_t seed, int count, std::vector<std::string>* log = nullptr) {
    Settings settings = richSettings();
    settings.spinSeed = seed;
    TestServer server(settings);
    const Player player = server.loginGuest("seeded-tv");
    std::vector<Json::Value> matrices;
    for (int i = 0; i < count; ++i) {
        const Reply reply = server.get(server.spinTarget("Diamond", 100, player));
        EXPECT_EQ(reply.status(), "ok");
        matrices.push_back(reply.body["result"]["data"][0]["matrix"]);
    }
    if (log) {
        *log = server.logLines();
    }
    return matrices;
}

TEST(SpinSeed, ASeededServerPlaysTheSameReelsEveryRunAndSaysSo) {
    std::vector<std::string> log;
    const std::vector<Json::Value> first = seededSpins(7, 20, &log);
    EXPECT_EQ(seededSpins(7, 20), first);
    EXPECT_NE(seededSpins(8, 20), first);
    EXPECT_EQ(std::count(log.begin(), log.end(), "spins follow spin_seed 7: the same reels every run, for tests only"), 1)
        << ::testing::PrintToString(log);
    // Unseeded, two servers drawing the same twenty spins would be a broken generator.
    std::vector<std::string> unseededLog;
    EXPECT_NE(seededSpins(0, 20, &unseededLog), seededSpins(0, 20));
    for (const std::string& line : unseededLog) {
        EXPECT_EQ(line.find("spin_seed"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace server::test
