// The HTTP front under slow, hostile and unusual clients, over raw loopback sockets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "RawHttp.h"
#include "TestServer.h"

namespace server::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Matches text anywhere in a line, so callers can leave out what stands before or after it.
bool logHas(const TestServer& server, const std::string& text) {
    const std::vector<std::string> lines = server.logLines();
    return std::any_of(lines.begin(), lines.end(),
                       [&text](const std::string& line) { return line.find(text) != std::string::npos; });
}

std::string userInfoTarget(const Player& player) {
    return "//user/getUserInfo/playerId/" + std::to_string(player.id) + "/token/" + player.token;
}

// One I/O thread and two workers face 48 slow connections, 24 of each kind, so a server that gave
// every connection a thread would have none left for the spin.
TEST(HttpFront, SlowClientsHoldNoThreadAndAreCutAtTheirTimeOut) {
    Settings settings = quickSettings();
    settings.threads = 2;
    settings.ioThreads = 1;
    // The two limits differ: the first is for a request that has begun, the second for a kept
    // connection with none under way.
    settings.requestTimeoutMs = 1500;
    settings.idleTimeoutMs = 2000;
    const TestServer server(settings);
    const Player player = server.loginGuest("tv-patient");

    // Far more slow clients than threads: some idle on a kept connection, some stop inside a head.
    std::vector<std::unique_ptr<RawConnection>> idle;
    std::vector<std::unique_ptr<RawConnection>> partial;
    for (int i = 0; i < 24; ++i) {
        // Each completes a request first; only then does the idle limit apply rather than the one
        // for requests.
        idle.push_back(std::make_unique<RawConnection>(server.port()));
        ASSERT_TRUE(idle.back()->send(requestText("GET", "/game/app/lastWin.getLastWin")));
        const auto answer = idle.back()->readAnswer();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->httpStatus, 200);
    }
    // Taken after the last answer, so waiting for all of them to close spans at least the last
    // one's full idle time.
    const auto idleSince = Clock::now();
    for (int i = 0; i < 24; ++i) {
        partial.push_back(std::make_unique<RawConnection>(server.port()));
        ASSERT_TRUE(partial.back()->send("GET /game/app/lanternaClassic.spin?bet="));
    }
    const auto partialSent = Clock::now();

    const Reply spin = server.get(server.spinTarget("Classic", 10, player));
    EXPECT_EQ(spin.status(), "ok");
    // Answered while every slow client still held its connection.
    EXPECT_FALSE(partial.back()->closedWithin(0ms));
    EXPECT_FALSE(idle.back()->closedWithin(0ms));

    // A client that sends a byte now and then is cut by the time-out from its first byte, not
    // kept alive by each byte.
    RawConnection trickle(server.port());
    const std::string head = requestText("GET", "/game/app/lastWin.getLastWin", "X-Slow: ");
    const auto trickleStarted = Clock::now();
    bool cut = false;
    for (size_t i = 0; !cut && Clock::now() - trickleStarted < 5s; ++i) {
        // The last two characters, the line end, are held back and "a" is sent from there on, so
        // the X-Slow field goes on and the head is not completed.
        trickle.send(std::string(1, i < head.size() - 2 ? head[i] : 'a'));
        // Waiting here for the close also spaces the bytes, about ten a second, so some 15 arrive
        // before the 1.5 seconds are up.
        cut = trickle.closedWithin(100ms);
    }
    EXPECT_TRUE(cut);
    EXPECT_LT(Clock::now() - trickleStarted, 3s);

    for (const auto& connection : partial) {
        EXPECT_TRUE(connection->closedWithin(4s));
    }
    // The time-out less 50 ms of slack; the idle check below allows the same.
    EXPECT_GE(Clock::now() - partialSent, 1450ms);
    for (const auto& connection : idle) {
        EXPECT_TRUE(connection->closedWithin(4s));
    }
    EXPECT_GE(Clock::now() - idleSince, 1950ms);
}

TEST(HttpFront, OnlyGetPlaysOtherMethodsAnswer405AndChangeNothing) {
    const TestServer server;
    const Player player = server.loginGuest("tv-methods");
    const int64_t before = server.credits(player);
    const std::string spin = server.spinTarget("Classic", 100, player);
    struct Case {
        const char* method;
        const char* body;  // sent with a length; the connection cannot go on behind it
    };
    // HEAD normally means a GET without the body; here it must not play either, as a spin changes
    // the balance.
    const Case cases[] = {{"HEAD", ""},   {"POST", ""},     {"POST", "bet=100"}, {"PUT", "bet=100"},
                          {"DELETE", ""}, {"OPTIONS", ""},  {"PATCH", ""},       {"BREW", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " with body '" + c.body + "'");
        RawConnection connection(server.port());
        const std::string body = c.body;
        // No length is sent for an empty body, so the connection stays usable for the query below.
        const std::string length = body.empty() ? "" : "Content-Length: " + std::to_string(body.size()) + "\r\n";
        ASSERT_TRUE(connection.send(requestText(c.method, spin, length) + body));
        const bool head = std::string(c.method) == "HEAD";
        // An answer to HEAD has no body even if it names a length, so the reader is told not to
        // wait for one.
        const auto answer = connection.readAnswer(5s, head);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->httpStatus, 405);
        EXPECT_EQ(answer->field("allow"), "GET");
        EXPECT_EQ(head ? "" : answer->json()["status"].asString(), head ? "" : "method_not_allowed");
        // Without a body the refusal keeps the connection open, and the same connection shows the
        // balance unchanged. With one the server closes, as the unread "bet=100" could otherwise
        // be taken for the next request.
        if (body.empty()) {
            ASSERT_TRUE(connection.send(requestText("GET", userInfoTarget(player))));
            const auto info = connection.readAnswer();
            ASSERT_TRUE(info);
            EXPECT_EQ(info->json()["credits"].asInt64(), before);
        } else {
            EXPECT_EQ(answer->field("connection"), "close");
            EXPECT_TRUE(connection.closedWithin(3s));
        }
    }
    EXPECT_EQ(server.credits(player), before);
    EXPECT_EQ(server.loginGuest("tv-methods").login["total_lifetime_spins"].asInt(), 0);
    EXPECT_TRUE(logHas(server, "HEAD /game/app/lanternaClassic.spin?bet=100&uid=" + std::to_string(player.id) +
                                   "&token=*** 405 method_not_allowed 0us"));
}

TEST(HttpFront, PipelinedRequestsAreAllAnsweredInOrder) {
    Settings settings = quickSettings();
    settings.startCredits = 1'000'000;
    const TestServer server(settings);
    const Player player = server.loginGuest("tv-pipeline");
    // The bets add up to 16670, far below the million credits, so none is refused for lack of
    // funds. Neighbours differ, so an answer out of order shows up in its bet.
    const std::vector<int> bets = {10, 50, 100, 500, 1000, 5000, 10000, 10};
    std::string requests;
    for (const int bet : bets) {
        requests += requestText("GET", server.spinTarget("Classic", bet, player));
        // The HEAD between spin and query must not play: the query has to show the balance the
        // spin left.
        requests += requestText("HEAD", server.spinTarget("Classic", bet, player));
        requests += requestText("GET", userInfoTarget(player));
    }
    requests += requestText("GET", userInfoTarget(player), "Connection: close\r\n");
    RawConnection connection(server.port());
    // All 25 requests, three for each of eight bets and one to close, go out before an answer is
    // read.
    ASSERT_TRUE(connection.send(requests));

    int64_t credits = 0;
    for (const int bet : bets) {
        SCOPED_TRACE("bet " + std::to_string(bet));
        const auto spin = connection.readAnswer();
        ASSERT_TRUE(spin);
        const Json::Value result = spin->json()["result"];
        EXPECT_EQ(result["bet"].asInt(), bet);
        credits = result["account"]["credits"].asInt64();
        const auto refused = connection.readAnswer(5s, true);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->httpStatus, 405);
        const auto info = connection.readAnswer();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->json()["credits"].asInt64(), credits);
    }
    const auto last = connection.readAnswer();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->json()["credits"].asInt64(), credits);
    EXPECT_EQ(last->field("connection"), "close");
    EXPECT_TRUE(connection.closedWithin(3s));
    EXPECT_EQ(server.loginGuest("tv-pipeline").login["total_lifetime_spins"].asInt(), static_cast<int>(bets.size()));
}

TEST(HttpFront, FloodsAreRefusedEarlyAndHoldNoMemory) {
    const TestServer server;
    // Has no blank line at the end, so the cases can add fields; those that need a complete head
    // add it themselves.
    const std::string lastWin = "GET /game/app/lastWin.getLastWin HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    std::string manyFields = lastWin;
    // A hundred fields of 6 bytes make 600 bytes, so this case tests their number and not their
    // size.
    for (int i = 0; i < 100; ++i) {
        manyFields += "A: b\r\n";
    }
    manyFields += "\r\n";
    struct Case {
        const char* name;
        std::string head;
        std::string filler;  // sent over and over, up to 64 MB
        int httpStatus;
        const char* status;
    };
    // The chunk size 1000 is hexadecimal for the 4096 bytes that follow, which keeps the chunked
    // body well formed. The last case contains zero bytes, so its length is given; otherwise the
    // string would end at the first.
    const Case cases[] = {
        {"endless header lines", lastWin, "X-Filler: " + std::string(1000, 'a') + "\r\n", 431, "headers_too_large"},
        {"one endless header line", lastWin + "X-Long: ", std::string(4096, 'a'), 431, "headers_too_large"},
        {"an endless target", "GET /", std::string(4096, 'a'), 431, "headers_too_large"},
        {"too many small fields", manyFields, "", 431, "headers_too_large"},
        {"a gigabyte body on a GET", lastWin + "Content-Length: 1073741824\r\n\r\n", std::string(65536, 'x'), 413,
         "body_not_allowed"},
        {"an endless chunked body", lastWin + "Transfer-Encoding: chunked\r\n\r\n",
         "1000\r\n" + std::string(4096, 'x') + "\r\n", 413, "body_not_allowed"},
        {"not HTTP at all", std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11), std::string(4096, '\x01'),
         400, "bad_request"},
    };
    // The server runs inside the test's process, so its memory is that of getpid().
    const int64_t baseline = residentBytes(getpid());
    int64_t peak = baseline;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawConnection connection(server.port());
        const auto answer = connection.flood(c.head, c.filler, c.filler.empty() ? 0 : 64 << 20, 10s);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->httpStatus, c.httpStatus);
        EXPECT_EQ(answer->json()["status"].asString(), c.status);
        EXPECT_EQ(answer->field("connection"), "close");
        // Measured while the connection is still open. One flood held in memory would take up to
        // 64 MiB, far over the 24 allowed.
        peak = std::max(peak, residentBytes(getpid()));
    }
    EXPECT_LT(peak - baseline, 24 << 20);
    EXPECT_EQ(server.get("/game/app/lastWin.getLastWin").status(), "ok");
}

TEST(HttpFront, ConnectionsBeyondTheCapAreRefusedClearly) {
    Settings settings = quickSettings();
    settings.maxConnections = 4;
    const TestServer server(settings);
    std::vector<std::unique_ptr<RawConnection>> kept;
    for (int i = 0; i < settings.maxConnections; ++i) {
        kept.push_back(std::make_unique<RawConnection>(server.port()));
        ASSERT_TRUE(kept.back()->send(requestText("GET", "/game/app/lastWin.getLastWin")));
        // An answer proves that the server has taken the connection and counted it, so the next
        // one really is beyond the cap.
        const auto answer = kept.back()->readAnswer();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->httpStatus, 200);
    }

    RawConnection extra(server.port());
    ASSERT_TRUE(extra.connected());
    // The result is not checked: the server may refuse the connection before the request arrives.
    extra.send(requestText("GET", "/game/app/lastWin.getLastWin"));
    const auto busy = extra.readAnswer();
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->httpStatus, 503);
    EXPECT_EQ(busy->json()["status"].asString(), "server_busy");
    EXPECT_EQ(busy->field("retry-after"), "1");
    EXPECT_EQ(busy->field("connection"), "close");
    EXPECT_TRUE(extra.closedWithin(3s));
    EXPECT_TRUE(logHas(server, "connection limit reached: 4 open, new connections are refused"));

    // A connection that leaves makes room; its end reaches the server a moment later.
    kept.pop_back();
    int status = 0;
    for (const auto started = Clock::now(); status != 200 && Clock::now() - started < 3s;) {
        RawConnection next(server.port());
        next.send(requestText("GET", "/game/app/lastWin.getLastWin"));
        const auto answer = next.readAnswer();
        // No answer counts as 0, so the loop tries again until a slot is free or three seconds
        // have passed.
        status = answer ? answer->httpStatus : 0;
    }
    EXPECT_EQ(status, 200);
    EXPECT_TRUE(logHas(server, "connection limit: accepting again after"));
}

TEST(HttpFront, ListensWithTheSystemsLargestBacklog) {
    // The limit differs between Linux systems, so it is read here and not written into the test.
    std::ifstream file("/proc/sys/net/core/somaxconn");
    int somaxconn = 0;
    ASSERT_TRUE(file >> somaxconn);
    const TestServer server;
    EXPECT_TRUE(logHas(server, "listen backlog " + std::to_string(somaxconn)));
}

}  // namespace
}  // namespace server::test
