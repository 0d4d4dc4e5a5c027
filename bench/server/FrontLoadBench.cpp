// Load and attack figures of lanterna-server's HTTP front over loopback, against the real
// executable in a process of its own (so its resident memory is its own), in one run:
//   slow   1,000 slow connections open (half inside a head, half idle after an answer), then
//          spins from fresh clients
//   fresh  128 clients, each connecting anew for every spin, as the game does
//   kept   128 clients spinning on kept connections
//   paced  the same clients at a fixed pace, 50 spins a second each, timed from when each spin
//          was due, so the figures are the server's answer times rather than the queue that 128
//          clients spinning without pause make
//   unread 100 connections that send requests and read no answer, through a 4 KiB receive window,
//          with the kernel memory of the server's ends of them (from `ss -tm`)
//   flood  header and body floods from 64 connections, with the server's resident memory
//   server_front_load [seconds per phase, default 3] [server executable, default the one built here]
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "RawHttp.h"
#include "ServerBenchSupport.h"
#include "core/Settings.h"
#include "core/Signature.h"

extern char** environ;

namespace {

using server::test::RawAnswer;
using server::test::RawConnection;
using server::test::requestText;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kClients = 128;
constexpr int kSlowConnections = 1000;
constexpr int kFloodConnections = 64;
constexpr int kUnreadConnections = 100;
constexpr int kUnreadRequests = 30000;  // each
constexpr int kPacedSpinsPerClient = 50;  // a second
constexpr double kPacedGoalMs = 2;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The soft limit is often 1024, too few for a thousand connections on top of the process's own
// files. It has to be raised before the server is spawned, because the child inherits it and needs
// as many descriptors.
void raiseOpenFileLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

// lanterna-server in a child process with a fresh data folder; its log goes to a file.
class ServerProcess {
public:
    explicit ServerProcess(const std::string& binary) {
        m_dir = (std::filesystem::temp_directory_path() / ("lanterna-front-load-" + std::to_string(getpid()))).string();
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        const std::string log = m_dir + "/server.log";
        // Every client of the harness is on loopback, well beyond one address's share.
        std::vector<std::string> words = {binary,          "--port",          "0",
                                          "--data-dir",    m_dir,             "--bots",
                                          "0",             "--start-credits", "1000000000000",
                                          "--limits-exempt-loopback", "true"};
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            throw std::runtime_error("cannot start " + words[0]);
        }
        posix_spawn_file_actions_destroy(&actions);
        const std::string listening = "listening on http://127.0.0.1:";
        for (const auto started = Clock::now(); m_port == 0 && Clock::now() - started < 10s;) {
            std::ifstream in(log);
            std::string line;
            while (std::getline(in, line)) {
                if (const size_t at = line.find(listening); at != std::string::npos) {
                    m_port = std::atoi(line.c_str() + at + listening.size());
                }
            }
            std::this_thread::sleep_for(10ms);
        }
        if (m_port == 0) {
            throw std::runtime_error("the server did not start; see " + log);
        }
    }
    ~ServerProcess() {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        std::filesystem::remove_all(m_dir);
    }
    int port() const { return m_port; }
    int pid() const { return m_pid; }

private:
    std::string m_dir;
    pid_t m_pid = 0;
    int m_port = 0;
};

struct Player {
    int64_t id = 0;
    std::string token;
};

// The signature covers uid, appVer and device, so the values signed and those in the request must
// stay the same. The secret is that of a default Settings, which has to equal the one the server
// checks with.
Player logIn(int port, const std::string& device) {
    const std::string secret = server::Settings().signSecret;
    const std::string key = server::requestKey(secret, {{"uid", device}, {"appVer", "376"}, {"device", "1"}});
    RawConnection connection(port);
    connection.send(requestText("GET", "/player/create?uid=" + device + "&device=1&appVer=376&key=" + key));
    const auto answer = connection.readAnswer();
    if (!answer || answer->json()["status"].asString() != "ok") {
        throw std::runtime_error("log-in refused");
    }
    return {answer->json()["playerId"].asInt64(), answer->json()["token"].asString()};
}

std::string spinTarget(const Player& player) {
    return "/game/app/lanternaClassic.spin?bet=100&uid=" + std::to_string(player.id) + "&token=" + player.token;
}

// One spin on a connection of its own; milliseconds from connect to answer, or -1 on failure.
double freshSpin(int port, const Player& player, bool& refused, std::chrono::milliseconds timeout = 5s) {
    // The clock starts before the connection is made, so the time a client waits to connect is
    // part of the figure.
    const auto started = Clock::now();
    RawConnection connection(port);
    if (!connection.connected()) {
        // The flag is set but not cleared here, so one flag can gather refusals over several
        // spins; the caller resets it to judge a single one.
        refused = true;
        return -1;
    }
    connection.send(requestText("GET", spinTarget(player), "Connection: close\r\n"));
    const auto answer = connection.readAnswer(timeout);
    return answer && answer->httpStatus == 200 ? msSince(started) : -1;
}

// Waits for every client thread, then gathers what each measured into one list.
std::vector<double> joinClients(std::vector<std::thread>& clients, const std::vector<std::vector<double>>& latencies) {
    for (std::thread& client : clients) {
        client.join();
    }
    std::vector<double> all;
    for (const auto& mine : latencies) {
        all.insert(all.end(), mine.begin(), mine.end());
    }
    return all;
}

void printLatencies(const char* name, const std::vector<double>& values, long long failures, long long refused,
                    double seconds) {
    std::printf("%-6s %8zu requests %9.0f/s  p50 %7.2f ms  p99 %7.2f ms  max %7.2f ms  failed %lld  refused %lld\n",
                name, values.size(), static_cast<double>(values.size()) / seconds, server_bench::percentile(values, 0.5),
                server_bench::percentile(values, 0.99), values.empty() ? 0 : *std::max_element(values.begin(), values.end()),
                failures, refused);
}

// The connections sit in slow, so they stay open through the spins and close when the phase
// returns. The idle half comes first and gets its answers before the unfinished heads are sent,
// which could otherwise take up the server's threads.
void slowPhase(const ServerProcess& server, const Player& player) {
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < kSlowConnections / 2; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server.port()));
        slow.back()->send(requestText("GET", "/game/app/lastWin.getLastWin"));
    }
    // A server with a thread per connection answers only as many as it has threads.
    const auto answersBy = Clock::now() + 2s;
    for (const auto& connection : slow) {
        // The two seconds are one budget for all 500: with 1.4 s used, the next wait is at most
        // 600 ms. Past the deadline each takes 1 ms, so an unresponsive server adds about half a
        // second.
        connection->readAnswer(std::max(std::chrono::milliseconds(1), std::chrono::duration_cast<std::chrono::milliseconds>(answersBy - Clock::now())));
    }
    for (int i = 0; i < kSlowConnections / 2; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server.port()));
        slow.back()->send("GET /game/app/lanternaClassic.spin?bet=");
    }
    const auto opened = std::count_if(slow.begin(), slow.end(), [](const auto& c) { return c->connected(); });
    std::vector<double> latencies;
    long long failures = 0;
    bool refused = false;
    // One spin after another, each given a second to answer, so a server that is fully held up
    // costs this phase about 20 seconds. A refused spin returns -1 too and counts among the
    // failures.
    for (int i = 0; i < 20; ++i) {
        const double ms = freshSpin(server.port(), player, refused, 1s);
        if (ms < 0) {
            ++failures;
        } else {
            latencies.push_back(ms);
        }
    }
    std::printf("slow   %ld slow connections open, server resident %.1f MB; fresh spins:\n",
                static_cast<long>(opened), static_cast<double>(server::test::residentBytes(server.pid())) / 1e6);
    printLatencies("slow", latencies, failures, refused ? 1 : 0, 1);
}

void freshPhase(const ServerProcess& server, const std::vector<Player>& players, double seconds) {
    std::vector<std::vector<double>> latencies(kClients);
    std::atomic<long long> failures{0};
    std::atomic<long long> refused{0};
    std::vector<std::thread> clients;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    for (int c = 0; c < kClients; ++c) {
        // c is copied because the loop goes on changing it; the rest is captured by reference and
        // outlives the threads, which joinClients waits for. Each client adds to its own list
        // without a lock, and the shared counters are atomic.
        clients.emplace_back([&, c] {
            while (Clock::now() < end) {
                bool wasRefused = false;
                const double ms = freshSpin(server.port(), players[static_cast<size_t>(c)], wasRefused);
                // Refusal is tested first, since a refused spin also returns -1 and would be
                // counted as a failure.
                if (wasRefused) {
                    ++refused;
                } else if (ms < 0) {
                    ++failures;
                } else {
                    latencies[static_cast<size_t>(c)].push_back(ms);
                }
            }
        });
    }
    const std::vector<double> all = joinClients(clients, latencies);
    printLatencies("fresh", all, failures, refused, seconds);
}

void keptPhase(const ServerProcess& server, const std::vector<Player>& players, double seconds) {
    std::vector<std::vector<double>> latencies(kClients);
    std::vector<double> firstAnswer(kClients, -1);
    std::atomic<long long> failures{0};
    std::vector<std::thread> clients;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            // The first answer is timed from before the connection, which shows how long a client
            // waits to be served at all; the latencies are timed from each send.
            const auto start = Clock::now();
            RawConnection connection(server.port());
            const std::string request = requestText("GET", spinTarget(players[static_cast<size_t>(c)]));
            while (Clock::now() < end) {
                const auto sent = Clock::now();
                connection.send(request);
                const auto answer = connection.readAnswer();
                if (!answer || answer->httpStatus != 200) {
                    ++failures;
                    // A client whose connection fails stops for the rest of the phase, so it adds
                    // at most one failure and the load falls by one client.
                    return;
                }
                if (firstAnswer[static_cast<size_t>(c)] < 0) {
                    firstAnswer[static_cast<size_t>(c)] = msSince(start);
                }
                latencies[static_cast<size_t>(c)].push_back(msSince(sent));
            }
        });
    }
    const std::vector<double> all = joinClients(clients, latencies);
    printLatencies("kept", all, failures, 0, seconds);
    const long long over100 = std::count_if(firstAnswer.begin(), firstAnswer.end(), [](double ms) { return ms > 100; });
    std::printf("kept   first answer after connecting: longest wait %.2f ms, clients waiting over 100 ms: %lld\n",
                *std::max_element(firstAnswer.begin(), firstAnswer.end()), over100);
}

void pacedPhase(const ServerProcess& server, const std::vector<Player>& players, double seconds) {
    std::vector<std::vector<double>> latencies(kClients);
    std::atomic<long long> failures{0};
    std::vector<std::thread> clients;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / kPacedSpinsPerClient;
    const auto start = Clock::now() + 100ms;
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            RawConnection connection(server.port());
            const std::string request = requestText("GET", spinTarget(players[static_cast<size_t>(c)]));
            // Spread over the period, so the server sees an even stream rather than bursts.
            for (auto due = start + period * c / kClients; due < end; due += period) {
                std::this_thread::sleep_until(due);
                connection.send(request);
                const auto answer = connection.readAnswer();
                if (!answer || answer->httpStatus != 200) {
                    ++failures;
                    return;
                }
                // From when the spin was due: a late answer makes the next spins late too.
                latencies[static_cast<size_t>(c)].push_back(msSince(due));
            }
        });
    }
    const std::vector<double> all = joinClients(clients, latencies);
    std::printf("paced  %d clients on kept connections, %d spins a second each:\n", kClients, kPacedSpinsPerClient);
    printLatencies("paced", all, failures, 0, seconds);
    // The kept clients' goal: a household's pace of play answered at once, not the queue that
    // clients spinning without pause make (the kept phase's figure, beside it).
    const double p99 = server_bench::percentile(all, 0.99);
    std::printf("paced  goal p99 under %.0f ms: %s (p99 %.2f ms)\n", kPacedGoalMs, p99 < kPacedGoalMs ? "met" : "missed", p99);
}

void floodPhase(const ServerProcess& server, double seconds) {
    // No blank line ends this head, so the first flood can go on adding header lines; the two body
    // floods close it themselves.
    const std::string lastWin = "GET /game/app/lastWin.getLastWin HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    struct Flood {
        const char* name;
        std::string head;
        std::string filler;
    };
    // The body flood declares 1 GiB but offers no more than 256 MB of it. In the chunked one, 1000
    // is hexadecimal for the 4096 bytes that follow, and no zero-length chunk is in the filler, so
    // the body has no end.
    const Flood floods[] = {
        {"header lines", lastWin, "X-Filler: " + std::string(1000, 'a') + "\r\n"},
        {"1 GB body", lastWin + "Content-Length: 1073741824\r\n\r\n", std::string(65536, 'x')},
        {"chunked body", lastWin + "Transfer-Encoding: chunked\r\n\r\n", "1000\r\n" + std::string(4096, 'x') + "\r\n"},
    };
    const int64_t baseline = server::test::residentBytes(server.pid());
    std::printf("flood  server resident before: %.1f MB\n", static_cast<double>(baseline) / 1e6);
    for (const Flood& flood : floods) {
        std::atomic<long long> refusals{0};
        std::vector<std::thread> flooders;
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        for (int f = 0; f < kFloodConnections; ++f) {
            flooders.emplace_back([&] {
                while (Clock::now() < end) {
                    RawConnection connection(server.port());
                    // Each connection offers 256 MB; the server cuts it at its limit.
                    const auto answer = connection.flood(flood.head, flood.filler, int64_t{256} << 20, 5s);
                    if (answer && answer->httpStatus >= 400) {
                        ++refusals;
                    }
                }
            });
        }
        int64_t peak = 0;
        // This thread samples the memory every 5 ms while the flooders work, so a shorter peak can
        // be missed. Flooders may still be finishing their last connection after the end, hence
        // the join.
        while (Clock::now() < end) {
            peak = std::max(peak, server::test::residentBytes(server.pid()));
            std::this_thread::sleep_for(5ms);
        }
        for (std::thread& flooder : flooders) {
            flooder.join();
        }
        std::this_thread::sleep_for(1500ms);  // the refused connections' linger ends
        std::printf("flood  %-13s %6lld refusals, server resident peak %.1f MB, after %.1f MB\n", flood.name,
                    refusals.load(), static_cast<double>(peak) / 1e6,
                    static_cast<double>(server::test::residentBytes(server.pid())) / 1e6);
    }
}

// What the kernel holds for the server's ends of its established connections: received and not
// yet read, and queued to send (ss's skmem r and w), in bytes, and how many ends there are.
struct SocketMemory {
    int64_t bytes = 0;
    int ends = 0;
};

SocketMemory serverSocketMemory(int port) {
    const std::string command = "ss -tmnH state established '( sport = :" + std::to_string(port) + " )' 2>/dev/null";
    SocketMemory memory;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return memory;
    }
    char line[512];
    while (fgets(line, sizeof(line), pipe)) {
        long long received = 0;
        long long queued = 0;
        const char* skmem = std::strstr(line, "skmem:(r");
        const char* wmem = skmem ? std::strstr(skmem, ",w") : nullptr;
        if (skmem && wmem && std::sscanf(skmem, "skmem:(r%lld", &received) == 1 &&
            std::sscanf(wmem, ",w%lld", &queued) == 1) {
            memory.bytes += received + queued;
            ++memory.ends;
        }
    }
    pclose(pipe);
    return memory;
}

void unreadPhase(const ServerProcess& server, double seconds) {
    std::string requests;
    for (int i = 0; i < kUnreadRequests; ++i) {
        requests += requestText("GET", "/no/such/address");
    }
    std::vector<std::unique_ptr<RawConnection>> connections;
    for (int c = 0; c < kUnreadConnections; ++c) {
        connections.push_back(std::make_unique<RawConnection>(server.port(), server::test::RawOptions{.receiveBuffer = 4096}));
    }
    std::vector<std::thread> senders;
    for (auto& connection : connections) {
        senders.emplace_back([&, raw = connection.get()] {
            raw->sendWithoutReading(requests, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  std::chrono::duration<double>(seconds)));
        });
    }
    SocketMemory largest;
    for (const auto end = Clock::now() + std::chrono::duration<double>(seconds); Clock::now() < end;) {
        std::this_thread::sleep_for(100ms);
        const SocketMemory now = serverSocketMemory(server.port());
        largest = now.bytes > largest.bytes ? now : largest;
    }
    for (std::thread& sender : senders) {
        sender.join();
    }
    std::printf("unread %d connections sending without reading: the server's ends hold at most %.1f MB (%d ends, "
                "%.0f kB each)\n",
                kUnreadConnections, static_cast<double>(largest.bytes) / 1e6, largest.ends,
                largest.ends ? static_cast<double>(largest.bytes) / largest.ends / 1e3 : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    const std::string binary = argc > 2 ? argv[2] : LANTERNA_SERVER_BINARY;
    raiseOpenFileLimit();
    try {
        const ServerProcess server(binary);
        std::vector<Player> players;
        for (int i = 0; i <= kClients; ++i) {
            players.push_back(logIn(server.port(), "load-" + std::to_string(i)));
        }
        slowPhase(server, players.back());
        freshPhase(server, players, seconds);
        keptPhase(server, players, seconds);
        pacedPhase(server, players, seconds);
        unreadPhase(server, seconds);
        floodPhase(server, seconds);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "server_front_load: %s\n", error.what());
        return 1;
    }
    return 0;
}
