// lanterna-server as its process manager stops it: SIGTERM while clients ask on kept
// connections. Every request the server took in is answered (or refused with 503 and
// Connection: close), the drain is logged, and the process exits 0. A request still on its way
// when the process ends may go unanswered, but then the server never saw it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "RawHttp.h"
#include "ServerProcess.h"
#include "TestServer.h"

namespace server::test {
namespace {

using namespace std::chrono_literals;

TEST(Signal, SigtermDrainsUnderLoadThenExitsZero) {
    TempDir data;
    ServerProcess process(LANTERNA_SERVER_BINARY, {"--data-dir", data.path(), "--bots", "0", "--threads", "4"});
    constexpr int kClients = 6;
    std::atomic<int> answered{0};
    std::atomic<int> refused{0};
    std::vector<std::string> unanswered(kClients);  // the target each client got no answer to
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&, i] {
            RawConnection connection(process.port());
            for (int sent = 0;; ++sent) {
                // Each request told apart in the server's log.
                const std::string target =
                    "/game/app/lastWin.getLastWin?probe=" + std::to_string(i) + "-" + std::to_string(sent);
                if (!connection.send(requestText("GET", target))) {
                    return;
                }
                const auto answer = connection.readAnswer(20s);
                if (!answer) {
                    unanswered[static_cast<size_t>(i)] = target;
                    return;
                }
                if (answer->httpStatus == 503) {
                    EXPECT_EQ(answer->field("connection"), "close");
                    ++refused;
                    return;
                }
                EXPECT_EQ(answer->httpStatus, 200);
                ++answered;
                if (answer->field("connection") == "close") {
                    return;
                }
            }
        });
    }
    const auto started = std::chrono::steady_clock::now();
    while (answered.load() < 50 * kClients && std::chrono::steady_clock::now() - started < 60s) {
        std::this_thread::sleep_for(1ms);
    }
    const int status = process.stop();
    for (std::thread& client : clients) {
        client.join();
    }
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_GT(answered.load(), 0);
    const std::vector<std::string> lines = process.logLines();
    for (const std::string& target : unanswered) {
        if (target.empty()) {
            continue;
        }
        const bool seen = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(target + " ") != std::string::npos;
        });
        EXPECT_FALSE(seen) << target << " was taken in and left unanswered";
    }
    const auto drained = std::find_if(lines.begin(), lines.end(),
                                      [](const std::string& line) { return line.rfind("drained in ", 0) == 0; });
    ASSERT_NE(drained, lines.end());
    EXPECT_NE(drained->find(" 0 unanswered"), std::string::npos) << *drained;
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "SIGTERM: draining for at most 10000 ms; a second signal stops at once"),
              lines.end());
}

}  // namespace
}  // namespace server::test
