// The operator's endpoints (metrics, health, the operator page's figures) and the drain, against
// an in-process server over real loopback connections.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "RawHttp.h"
#include "TestServer.h"

namespace server::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kToken = "operator-test-token";

RawAnswer operatorGet(const TestServer& server, const std::string& target, const std::string& fields = "") {
    RawConnection connection(server.operatorPort());
    EXPECT_TRUE(connection.send(requestText("GET", target, fields)));
    return connection.readAnswer(10s).value_or(RawAnswer{});
}

// The value of one sample, given its name and labels as written ("name{a=\"b\"}"); -1 if absent.
double sampleValue(const std::string& metrics, const std::string& sample) {
    const std::string prefix = sample + " ";
    for (size_t at = 0; at < metrics.size();) {
        const size_t end = metrics.find('\n', at);
        const std::string line = metrics.substr(at, end - at);
        if (line.rfind(prefix, 0) == 0) {
            return std::stod(line.substr(prefix.size()));
        }
        at = end == std::string::npos ? metrics.size() : end + 1;
    }
    return -1;
}

Settings operatorSettings() {
    Settings settings = quickSettings();
    settings.operatorToken = kToken;
    return settings;
}

TEST(Operator, MetricsCountWhatPlayersDidAndPassPromtool) {
    const TestServer server(operatorSettings());
    ASSERT_GT(server.operatorPort(), 0);
    const Player player = server.loginGuest("tv-metrics");
    int64_t won = 0;
    for (int i = 0; i < 3; ++i) {
        const Reply spin = server.get(server.spinTarget("Classic", 10, player));
        ASSERT_EQ(spin.status(), "ok");
        won += spin.body["result"]["data"][spin.body["result"]["data"].size() - 1]["total_win"].asInt64();
    }
    EXPECT_EQ(server.get(server.spinTarget("Classic", 7, player)).status(), "invalid_bet");

    const RawAnswer scraped = operatorGet(server, "/metrics");
    ASSERT_EQ(scraped.httpStatus, 200);
    EXPECT_EQ(scraped.field("content-type"), "text/plain; version=0.0.4; charset=utf-8");
    const std::string& text = scraped.body;
    EXPECT_EQ(sampleValue(text, R"(lanterna_spins_total{machine="113",key="classic"})"), 3) << text;
    EXPECT_EQ(sampleValue(text, R"(lanterna_coins_bet_total{machine="113",key="classic"})"), 30);
    EXPECT_EQ(sampleValue(text, R"(lanterna_coins_won_total{machine="113",key="classic"})"), static_cast<double>(won));
    EXPECT_EQ(sampleValue(text, R"(lanterna_spins_total{machine="101",key="diamond"})"), 0);
    EXPECT_EQ(sampleValue(text, R"(lanterna_logins_total{kind="guest"})"), 1);
    EXPECT_EQ(sampleValue(text, "lanterna_players_seen"), 1);
    EXPECT_GT(sampleValue(text, "process_resident_memory_bytes"), 0);
    EXPECT_GT(sampleValue(text, "lanterna_storage_commits_total"), 0);
    // Three spins answered 200 and one refused 400 on the spin route, each timed.
    const std::regex spins200(R"re(lanterna_http_requests_total\{route="([^"]*spin[^"]*)",code="200"\} 3)re");
    const std::regex spins400(R"re(lanterna_http_requests_total\{route="([^"]*spin[^"]*)",code="400"\} 1)re");
    std::smatch route;
    ASSERT_TRUE(std::regex_search(text, route, spins200)) << text;
    EXPECT_TRUE(std::regex_search(text, spins400));
    EXPECT_EQ(sampleValue(text, "lanterna_http_request_duration_seconds_count{route=\"" + route[1].str() + "\"}"), 4);

    // Debian's promtool (package prometheus) checks the exposition format.
    const std::string file = server.dataDir() + "/metrics.txt";
    std::ofstream(file) << text;
    const int checked = std::system(("promtool check metrics < " + file + " > " + file + ".out 2>&1").c_str());
    std::ifstream report(file + ".out");
    const std::string said((std::istreambuf_iterator<char>(report)), std::istreambuf_iterator<char>());
    EXPECT_EQ(checked, 0) << said;

    // Never on the players' port.
    EXPECT_EQ(server.get("/metrics").httpStatus, 404);
}

TEST(Operator, HealthAndReadinessAndADrainTurningReadinessOff) {
    const TestServer server(operatorSettings());
    const RawAnswer alive = operatorGet(server, "/healthz");
    EXPECT_EQ(alive.httpStatus, 200);
    EXPECT_EQ(alive.body, "alive\n");
    EXPECT_EQ(operatorGet(server, "/readyz").httpStatus, 200);
    EXPECT_EQ(operatorGet(server, "/nothing-here").httpStatus, 404);

    const DrainReport report = server.drain(1s);
    EXPECT_EQ(report.unanswered, 0);
    const RawAnswer draining = operatorGet(server, "/readyz");
    EXPECT_EQ(draining.httpStatus, 503);
    EXPECT_EQ(draining.body, "not ready: draining\n");
    EXPECT_EQ(operatorGet(server, "/healthz").httpStatus, 200);
    EXPECT_EQ(sampleValue(operatorGet(server, "/metrics").body, "lanterna_draining"), 1);
}

TEST(Operator, FiguresOnlyWithTheOperatorToken) {
    struct Case {
        const char* authorization;
        int httpStatus;
    };
    const Case cases[] = {
        {"", 401},
        {"Authorization: Bearer wrong-token\r\n", 401},
        {"Authorization: Bearer operator-test-token-and-more\r\n", 401},
        {"Authorization: Basic b3BlcmF0b3ItdGVzdC10b2tlbg==\r\n", 401},
        {"Authorization: Bearer operator-test-token\r\n", 200},
    };
    const TestServer server(operatorSettings());
    server.loginGuest("tv-figures");
    for (const Case& test : cases) {
        const RawAnswer answer = operatorGet(server, "/ops/figures", test.authorization);
        EXPECT_EQ(answer.httpStatus, test.httpStatus) << test.authorization;
        if (test.httpStatus == 401) {
            EXPECT_EQ(answer.field("www-authenticate"), "Bearer realm=\"lanterna-ops\"");
            continue;
        }
        const Json::Value figures = answer.json();
        EXPECT_EQ(figures["machines"].size(), 18u);
        EXPECT_NEAR(figures["machines"][0]["designed"].asDouble(), 0.94, 0.02);
        EXPECT_TRUE(figures["storage"]["ready"].asBool());
        EXPECT_TRUE(figures["tournament"]["leaders"].isArray());
    }
    // The page itself holds no figures and is served to anyone.
    const RawAnswer page = operatorGet(server, "/ops");
    EXPECT_EQ(page.httpStatus, 200);
    EXPECT_NE(page.body.find("/ops/ops.js"), std::string::npos);

    // Without a token set, the figures are shut to everyone.
    const TestServer shut(quickSettings());
    EXPECT_EQ(operatorGet(shut, "/ops/figures", "Authorization: Bearer \r\n").httpStatus, 401);
    const std::vector<std::string> lines = shut.logLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "operator: figures refused, no operator_token is set"), lines.end());
}

// Players spin on kept connections while the server drains: every request sent is answered,
// with the spin's result or with 503 and Connection: close, and what was answered is stored.
TEST(Drain, AnswersWhatIsAtWorkAndRefusesWhatComesAfter) {
    Settings settings = operatorSettings();
    settings.threads = 4;
    const TestServer server(settings);
    constexpr int kPlayers = 8;
    struct Outcome {
        int64_t playerId = 0;
        int answered = 0;
        int refused = 0;
        int lost = 0;
        int64_t lastCredits = -1;
    };
    std::vector<Outcome> outcomes(kPlayers);
    std::vector<Player> players;
    for (int i = 0; i < kPlayers; ++i) {
        players.push_back(server.loginGuest("tv-drain-" + std::to_string(i)));
        outcomes[static_cast<size_t>(i)].playerId = players.back().id;
    }
    std::vector<std::atomic<int>> spinsAnswered(kPlayers);
    std::vector<std::thread> clients;
    for (int i = 0; i < kPlayers; ++i) {
        clients.emplace_back([&, i] {
            Outcome& outcome = outcomes[static_cast<size_t>(i)];
            RawConnection connection(server.port());
            while (true) {
                if (!connection.send(requestText("GET", server.spinTarget("Classic", 10, players[static_cast<size_t>(i)])))) {
                    return;  // closed after a refusal's Connection: close
                }
                const auto answer = connection.readAnswer(20s);
                if (!answer) {
                    ++outcome.lost;
                    return;
                }
                if (answer->httpStatus == 503) {
                    ++outcome.refused;
                    EXPECT_EQ(answer->field("connection"), "close");
                    return;
                }
                ASSERT_EQ(answer->httpStatus, 200) << answer->body;
                ++outcome.answered;
                ++spinsAnswered[static_cast<size_t>(i)];
                outcome.lastCredits = answer->json()["result"]["account"]["credits"].asInt64();
                if (answer->field("connection") == "close") {
                    return;  // answered as the drain began
                }
            }
        });
    }
    // Every player's spins under way first, so that the drain meets requests at work.
    const auto everyoneSpun = [&] {
        return std::all_of(spinsAnswered.begin(), spinsAnswered.end(), [](const auto& count) { return count >= 2; });
    };
    const auto started = std::chrono::steady_clock::now();
    while (!everyoneSpun() && std::chrono::steady_clock::now() - started < 60s) {
        std::this_thread::yield();
    }
    EXPECT_TRUE(everyoneSpun());
    const DrainReport report = server.drain(30s);
    for (std::thread& client : clients) {
        client.join();
    }
    EXPECT_EQ(report.unanswered, 0);
    int refused = 0;
    for (const Outcome& outcome : outcomes) {
        EXPECT_EQ(outcome.lost, 0) << outcome.playerId;
        EXPECT_GT(outcome.answered, 0) << outcome.playerId;
        refused += outcome.refused;
        // The balance stored is the one the last answer told: nothing answered was lost, nothing
        // unanswered was kept.
        const auto stored =
            server.storedTexts("SELECT credits FROM accounts WHERE id = " + std::to_string(outcome.playerId));
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(std::stoll(stored[0]), outcome.lastCredits) << outcome.playerId;
    }
    EXPECT_EQ(static_cast<int>(report.refused), refused);
    // The refusals are in the request log.
    const std::vector<std::string> lines = server.logLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find(" 503 server_busy ") != std::string::npos; }),
              refused);
}

}  // namespace
}  // namespace server::test
