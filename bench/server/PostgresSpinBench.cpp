// Spins over loopback against real lanterna-server processes: one on SQLite, one on PostgreSQL,
// and two sharing one PostgreSQL database, each client with its own player on a kept
// connection. Prints throughput and latency of each setup. PostgreSQL runs in a temporary
// folder with its commits flushed to disk.
//   server_postgres_bench [SECONDS] [CLIENTS]
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PostgresCluster.h"
#include "ServerProcess.h"
#include "core/Settings.h"
#include "ServerBenchSupport.h"

namespace {

using server::test::ServerProcess;

// A fresh data folder under the temporary directory, removed with its contents.
struct DataDir {
    std::string path = [] {
        // mkdtemp replaces the trailing X's inside the string it is given, so `pattern` then holds
        // the real path, and each DataDir gets a folder of its own.
        std::string pattern = (std::filesystem::temp_directory_path() / "lanterna-pg-bench-XXXXXX").string();
        return mkdtemp(pattern.data()) ? pattern : throw std::runtime_error("mkdtemp failed");
    }();
    ~DataDir() { std::filesystem::remove_all(path); }
};

// `clients` clients spread over the servers' ports spin for `seconds`.
void measure(const char* name, const std::vector<int>& ports, int clients, int seconds) {
    // One inner vector per client. The outer vector keeps its size while threads run and each
    // thread appends to its own element, so recording a latency takes no lock.
    std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
    std::atomic<int> failures{0};
    std::atomic<bool> running{true};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            // Clients go round the ports by number: with two ports and 16 clients, the even ones
            // use the first server and the odd ones the second, eight each.
            const int port = ports[static_cast<size_t>(c) % ports.size()];
            const auto [id, token] =
                server_bench::logIn(port, server::Settings().signSecret, std::string(name) + "-" + std::to_string(c));
            httplib::Client client("127.0.0.1", port);
            // The connection is reused from spin to spin, so later latencies hold no connection
            // set-up, and without Nagle's algorithm small requests are not held back.
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            const std::string target =
                "/game/app/lanternaClassic.spin?bet=100&uid=" + std::to_string(id) + "&token=" + token;
            while (running) {
                const auto started = std::chrono::steady_clock::now();
                const auto reply = client.Get(target);
                // Recorded before the reply is checked, so failed requests count among the spins
                // and in the percentiles too.
                latencies[static_cast<size_t>(c)].push_back(
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count());
                if (!reply || reply->status != 200) {
                    ++failures;
                }
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    // Clients look at the flag between requests, so each finishes the one it is waiting for.
    running = false;
    for (std::thread& thread : threads) {
        // After the joins no thread writes to `latencies` any more, so the merge below can read it
        // without a lock.
        thread.join();
    }
    std::vector<double> all;
    for (const auto& mine : latencies) {
        all.insert(all.end(), mine.begin(), mine.end());
    }
    // The rate divides by the requested time, not a measured one: 50000 spins with 10 seconds
    // print as 5000 per second.
    std::printf("%-28s %8zu %10.0f %8.0f %8.0f %8d\n", name, all.size(), static_cast<double>(all.size()) / seconds,
                server_bench::percentile(all, 0.5), server_bench::percentile(all, 0.99), failures.load());
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    const int clients = argc > 2 ? std::atoi(argv[2]) : 16;
    // Every client of the harness is on loopback, beyond one address's share of new accounts.
    const std::vector<std::string> common = {"--bots", "0", "--start-credits", "1000000000000",
                                             "--limits-exempt-loopback", "true"};
    std::printf("%d clients, %d s each\n%-28s %8s %10s %8s %8s %8s\n", clients, seconds, "setup", "spins", "per s",
                "p50 us", "p99 us", "failed");
    {
        const DataDir dir;
        std::vector<std::string> flags = common;
        flags.insert(flags.end(), {"--data-dir", dir.path});
        ServerProcess alone(LANTERNA_SERVER_BINARY, flags);
        measure("sqlite, one process", {alone.port()}, clients, seconds);
    }
    server::test::PostgresCluster cluster(true);
    for (const int processes : {1, 2}) {
        const DataDir dir;
        std::vector<std::string> flags = common;
        flags.insert(flags.end(), {"--data-dir", dir.path, "--database-url",
                                   cluster.database("bench" + std::to_string(processes))});
        std::vector<std::unique_ptr<ServerProcess>> servers;
        std::vector<int> ports;
        for (int p = 0; p < processes; ++p) {
            servers.push_back(std::make_unique<ServerProcess>(LANTERNA_SERVER_BINARY, flags));
            ports.push_back(servers.back()->port());
        }
        measure(processes == 1 ? "postgres, one process" : "postgres, two processes", ports, clients, seconds);
    }
    return 0;
}
