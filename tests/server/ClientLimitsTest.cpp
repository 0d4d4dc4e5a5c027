// What one client can take of the server: the kernel's buffers of its connection, its address's
// share of the connections, and new accounts an hour. Clients on other loopback addresses
// (127.0.0.2 ...) stand for other hosts.
#include <dirent.h>
#include <gtest/gtest.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "RawHttp.h"
#include "TestServer.h"

namespace server::test {
namespace {

using namespace std::chrono_literals;

int socketPort(int fd, bool peer) {
    sockaddr_in address{};
    socklen_t size = sizeof(address);
    const int result = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&address), &size)
                            : getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    return result == 0 && address.sin_family == AF_INET ? ntohs(address.sin_port) : -1;
}

// The server's end of a client's connection: the server runs in this process, so its socket is
// one of this process's descriptors.
int serverEndOf(int serverPort, int clientPort) {
    DIR* fds = opendir("/proc/self/fd");
    int found = -1;
    while (dirent* entry = fds ? readdir(fds) : nullptr) {
        const int fd = std::atoi(entry->d_name);
        if (fd > 2 && socketPort(fd, false) == serverPort && socketPort(fd, true) == clientPort) {
            found = fd;
        }
    }
    if (fds) {
        closedir(fds);
    }
    return found;
}

int socketOption(int fd, int option) {
    int value = 0;
    socklen_t size = sizeof(value);
    getsockopt(fd, SOL_SOCKET, option, &value, &size);
    return value;
}

bool logHas(const TestServer& server, const std::string& text) {
    const std::vector<std::string> lines = server.logLines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

long logCount(const TestServer& server, const std::string& text) {
    const std::vector<std::string> lines = server.logLines();
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// A client that sends requests without end and reads none of the answers: the server queues
// answers only up to its send buffer (the kernel doubles the size asked for, for its bookkeeping),
// stops reading the client, and cuts the connection at the write time-out.
TEST(ClientLimits, AClientThatDoesNotReadPinsOnlyItsSocketBuffersAndIsCut) {
    Settings settings = quickSettings();
    settings.sendBufferBytes = 65536;
    settings.receiveBufferBytes = 65536;
    settings.requestTimeoutMs = 300;
    const TestServer server(settings);
    const Player player = server.loginGuest("tv-unread");
    // The client's own window stays small, so what the server sends waits on the server's side.
    RawConnection unread(server.port(), {.receiveBuffer = 4096});
    ASSERT_TRUE(unread.connected());
    std::string requests;
    for (int i = 0; i < 20000; ++i) {
        requests += requestText("GET", "//user/getUserInfo/playerId/" + std::to_string(player.id) + "/token/" + player.token);
    }
    // The server takes the connection on its I/O thread, which on a busy machine can take a while;
    // its end is found before anything is sent, since it is cut soon after its answers stall.
    int fd = -1;
    for (const auto until = std::chrono::steady_clock::now() + 10s; fd < 0 && std::chrono::steady_clock::now() < until;) {
        std::this_thread::sleep_for(1ms);
        fd = serverEndOf(server.port(), unread.localPort());
    }
    ASSERT_GE(fd, 0);
    EXPECT_EQ(socketOption(fd, SO_SNDBUF), 2 * settings.sendBufferBytes);
    EXPECT_EQ(socketOption(fd, SO_RCVBUF), 2 * settings.receiveBufferBytes);
    std::thread sender([&] { unread.sendWithoutReading(requests, 10s); });
    int largestQueue = 0;
    bool cut = false;
    for (int look = 0; look < 4000 && !cut; ++look) {
        int queued = 0;
        if (socketPort(fd, true) == unread.localPort() && ioctl(fd, SIOCOUTQ, &queued) == 0) {
            largestQueue = std::max(largestQueue, queued);
        }
        cut = unread.resetWithin(5ms);
    }
    sender.join();
    EXPECT_TRUE(cut) << "a client that reads nothing is cut at the write time-out";
    EXPECT_GT(largestQueue, 0);
    EXPECT_LE(largestQueue, 2 * settings.sendBufferBytes);
    EXPECT_EQ(server.credits(player), settings.startCredits);
}

// Past its share an address is answered 503 like a full server, logged once, while other
// addresses are served; loopback is exempt only when the setting says so.
TEST(ClientLimits, OneAddressHoldsAtMostItsShareOfTheConnections) {
    for (const bool exempt : {false, true}) {
        SCOPED_TRACE(exempt ? "loopback exempt" : "loopback limited");
        Settings settings = quickSettings();
        settings.maxConnectionsPerAddress = 3;
        settings.limitsExemptLoopback = exempt;
        const TestServer server(settings);
        const std::string lastWin = requestText("GET", "/game/app/lastWin.getLastWin");
        const auto answerStatus = [&](RawConnection& connection) {
            connection.send(lastWin);
            const auto answer = connection.readAnswer();
            return answer ? answer->httpStatus : 0;
        };
        std::vector<std::unique_ptr<RawConnection>> kept;
        for (int i = 0; i < settings.maxConnectionsPerAddress; ++i) {
            kept.push_back(std::make_unique<RawConnection>(server.port()));
            ASSERT_EQ(answerStatus(*kept.back()), 200);
        }
        for (int extra = 0; extra < 3; ++extra) {
            RawConnection beyond(server.port());
            EXPECT_EQ(answerStatus(beyond), exempt ? 200 : 503);
        }
        RawConnection elsewhere(server.port(), {.from = "127.0.0.2"});
        EXPECT_EQ(answerStatus(elsewhere), 200);
        const std::string line = "connection limit per address reached: 127.0.0.1 holds 3, new connections from it are refused";
        EXPECT_EQ(logCount(server, line), exempt ? 0 : 1);
        if (exempt) {
            continue;
        }
        // A connection that leaves gives its place back; its end reaches the server a moment later.
        kept.pop_back();
        int status = 0;
        for (const auto started = std::chrono::steady_clock::now();
             status != 200 && std::chrono::steady_clock::now() - started < 5s;) {
            RawConnection next(server.port());
            status = answerStatus(next);
        }
        EXPECT_EQ(status, 200);
    }
}

// New accounts (guest or Facebook) per address: a bucket of the hour's allowance that refills over
// the hour; log-ins of existing accounts do not count, nor do other addresses.
TEST(ClientLimits, OneAddressMakesAtMostItsShareOfNewAccounts) {
    for (const bool exempt : {false, true}) {
        SCOPED_TRACE(exempt ? "loopback exempt" : "loopback limited");
        Settings settings = quickSettings();
        settings.newAccountsPerAddressPerHour = 3;
        settings.limitsExemptLoopback = exempt;
        TestServer server(settings);
        const Player first = server.loginGuest("tv-new-0");
        server.loginGuest("tv-new-1");
        server.loginFacebook("facebook-new-2");
        const Reply beyond = server.get(server.loginTarget("tv-new-3"));
        EXPECT_EQ(beyond.status(), exempt ? "ok" : "too_many_accounts");
        EXPECT_EQ(beyond.httpStatus, exempt ? 200 : 429);
        EXPECT_EQ(server.countRows("accounts"), exempt ? 4 : 3);
        EXPECT_EQ(server.loginGuest("tv-new-0").id, first.id);
        if (exempt) {
            continue;
        }
        try {
            server.loginFacebook("facebook-new-4");
            ADD_FAILURE() << "a Facebook account beyond the share was made";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("too_many_accounts"), std::string::npos) << error.what();
        }
        EXPECT_EQ(logCount(server, "new account limit per address reached: 127.0.0.1 made 3 within the hour"), 1);

        RawConnection elsewhere(server.port(), {.from = "127.0.0.2"});
        elsewhere.send(requestText("GET", server.loginTarget("tv-elsewhere")));
        const auto other = elsewhere.readAnswer();
        ASSERT_TRUE(other);
        EXPECT_EQ(other->json()["status"].asString(), "ok");

        // A third of the hour refills one account; a refusal is logged again once a minute passed.
        server.advanceSeconds(20 * 60);
        EXPECT_EQ(server.get(server.loginTarget("tv-new-5")).status(), "ok");
        EXPECT_EQ(server.get(server.loginTarget("tv-new-6")).status(), "too_many_accounts");
        EXPECT_EQ(logCount(server, "new account limit per address reached: 127.0.0.1"), 2);
        server.advanceSeconds(30);
        EXPECT_EQ(server.get(server.loginTarget("tv-new-7")).status(), "too_many_accounts");
        EXPECT_EQ(logCount(server, "new account limit per address reached: 127.0.0.1"), 2);
        server.advanceSeconds(30);
        EXPECT_EQ(server.get(server.loginTarget("tv-new-8")).status(), "too_many_accounts");
        EXPECT_EQ(logCount(server, "new account limit per address reached: 127.0.0.1"), 3);
        EXPECT_FALSE(logHas(server, "tv-new"));
    }
}

}  // namespace
}  // namespace server::test
