// Spin throughput and latency over loopback with 8 concurrent clients: the real spin path
// (token check, reels, one write transaction) against the same server answering one canned spin
// without storage. After Google Benchmark's table, prints p50/p99 of every request measured.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ServerBenchSupport.h"
#include "http/Server.h"

namespace {

constexpr int kClients = 8;

// One running server with its folder and logged-in players. startBench fills it before the
// benchmark threads exist; they then only read it.
struct Bench {
    std::string dataDir;
    std::unique_ptr<server::Server> server;
    std::vector<std::pair<int64_t, std::string>> players;  // id and token, one per client
};

std::map<std::string, Bench> g_benches;
// Guards g_latencies, which the client threads of a benchmark append to as each leaves its loop.
std::mutex g_latencyMutex;
std::map<std::string, std::vector<double>> g_latencies;  // microseconds, by benchmark

// `name` is the key under which spinLoop finds the server again, so it must equal the string the
// benchmark function passes; at() throws for an unknown one.
Bench& startBench(const std::string& name, bool canned) {
    Bench& bench = g_benches[name];
    bench.dataDir = (std::filesystem::temp_directory_path() / ("lanterna-bench-" + name)).string();
    // The folder name is the same in every run, so what an interrupted run left behind has to go
    // first.
    std::filesystem::remove_all(bench.dataDir);
    server::ServerOptions options;
    // Both servers are up at the same time, so neither gets a fixed port; clients ask port() after
    // start().
    options.settings.port = 0;
    options.settings.bots = 0;
    options.settings.dataDir = bench.dataDir;
    options.settings.startCredits = 1'000'000'000'000;
    options.log = [](const std::string&) {};  // the log line costs the same in both modes; keep the console clean
    options.cannedSpins = canned;
    bench.server = std::make_unique<server::Server>(options);
    bench.server->start();
    for (int i = 0; i < kClients; ++i) {
        // Needs the started server, as the log-in is an HTTP request to it.
        bench.players.push_back(
            server_bench::logIn(bench.server->port(), options.settings.signSecret, "bench-" + std::to_string(i)));
    }
    return bench;
}

void spinLoop(benchmark::State& state, const std::string& name) {
    const Bench& bench = g_benches.at(name);
    // thread_index() runs from 0 to the thread count minus one. kClients sets both that count and
    // the number of players, so the index stays in range and no two threads share a player.
    const auto& [id, token] = bench.players[static_cast<size_t>(state.thread_index())];
    httplib::Client client("127.0.0.1", bench.server->port());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    const std::string target = "/game/app/lanternaClassic.spin?bet=100&uid=" + std::to_string(id) + "&token=" + token;
    // Kept per thread and merged after the loop, so the timed part never waits for the mutex.
    std::vector<double> latencies;
    int64_t failures = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        const auto reply = client.Get(target);
        latencies.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count());
        if (!reply || reply->status != 200) {
            ++failures;
        }
    }
    state.SetItemsProcessed(state.iterations());
    // Shown as the mean per thread: 16 failures over 8 threads appear as 2.
    state.counters["failures"] = benchmark::Counter(static_cast<double>(failures), benchmark::Counter::kAvgThreads);
    const std::lock_guard lock(g_latencyMutex);
    // Google Benchmark may call the function several times while it looks for an iteration count.
    // Those trial runs are added here too, so the request count can exceed the iterations in its
    // table.
    auto& all = g_latencies[name];
    all.insert(all.end(), latencies.begin(), latencies.end());
}

void BM_SpinStored(benchmark::State& state) { spinLoop(state, "stored"); }
void BM_SpinCanned(benchmark::State& state) { spinLoop(state, "canned"); }

// Client threads mostly wait for replies, so wall-clock time, not CPU time, has to set the run
// length and the rate.
BENCHMARK(BM_SpinCanned)->Threads(kClients)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_SpinStored)->Threads(kClients)->UseRealTime()->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    startBench("canned", true);
    startBench("stored", false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%-8s %10s %10s %10s\n", "spins", "requests", "p50 us", "p99 us");
    // A name appears here once its benchmark has run, so one filtered out on the command line gets
    // no row.
    for (const auto& [name, values] : g_latencies) {
        std::printf("%-8s %10zu %10.0f %10.0f\n", name.c_str(), values.size(), server_bench::percentile(values, 0.50),
                    server_bench::percentile(values, 0.99));
    }
    for (auto& [name, bench] : g_benches) {
        // The server stops before the folder it works in is deleted.
        bench.server->stop();
        std::filesystem::remove_all(bench.dataDir);
    }
    return 0;
}
