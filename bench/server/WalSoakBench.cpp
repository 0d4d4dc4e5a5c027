// Sustained spins against a real server for a while (60 s by default): the WAL's largest size, how
// often it started over, and the spin latency of requests near a restart against all others.
//   server_wal_soak_bench [SECONDS] [CLIENTS]
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ServerBenchSupport.h"
#include "http/Server.h"
#include "storage/SqliteStorage.h"

namespace {

using Clock = std::chrono::steady_clock;

// One request: when it was sent and how long it took. The start time is what later ties it to a
// WAL restart.
struct Sample {
    Clock::time_point at;
    double micros;
};

// The WAL header's checkpoint sequence number goes up by one each time the WAL starts over.
uint32_t walSequence(const std::string& walPath) {
    std::ifstream in(walPath, std::ios::binary);
    unsigned char header[16] = {};
    // A file that is missing or shorter than 16 bytes reads as sequence 0.
    if (!in.read(reinterpret_cast<char*>(header), sizeof(header))) {
        return 0;
    }
    // The number is stored big-endian in bytes 12 to 15: 00 00 01 02 gives 258.
    return (uint32_t{header[12]} << 24) | (uint32_t{header[13]} << 16) | (uint32_t{header[14]} << 8) | header[15];
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    const int clients = argc > 2 ? std::atoi(argv[2]) : 8;
    const std::string dataDir = (std::filesystem::temp_directory_path() / "lanterna-wal-soak").string();
    std::filesystem::remove_all(dataDir);
    server::ServerOptions options;
    options.settings.port = 0;
    options.settings.bots = 0;
    options.settings.dataDir = dataDir;
    options.settings.startCredits = 1'000'000'000'000;
    options.log = [](const std::string&) {};
    server::Server service(options);
    service.start();
    const std::string walPath = dataDir + "/lanterna.db-wal";

    std::atomic<bool> running{true};
    std::vector<std::vector<Sample>> samples(static_cast<size_t>(clients));
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            const auto [id, token] = server_bench::logIn(service.port(), options.settings.signSecret, "soak-" + std::to_string(c));
            httplib::Client client("127.0.0.1", service.port());
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            const std::string target =
                "/game/app/lanternaClassic.spin?bet=100&uid=" + std::to_string(id) + "&token=" + token;
            auto& mine = samples[static_cast<size_t>(c)];
            while (running) {
                const auto started = Clock::now();
                const auto reply = client.Get(target);
                if (!reply || reply->status != 200) {
                    std::fprintf(stderr, "spin failed\n");
                    std::exit(1);
                }
                mine.push_back({started, std::chrono::duration<double, std::micro>(Clock::now() - started).count()});
            }
        });
    }

    std::vector<Clock::time_point> restarts;
    uintmax_t largestWal = 0;
    uint32_t sequence = walSequence(walPath);
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::error_code error;
        largestWal = std::max(largestWal, std::filesystem::file_size(walPath, error));
        const uint32_t now = walSequence(walPath);
        if (now != sequence) {
            restarts.push_back(Clock::now());
            sequence = now;
        }
    }
    running = false;
    for (std::thread& thread : threads) {
        thread.join();
    }
    service.stop();

    // A spin counts as near a restart when it was under way within 10 ms of one being seen.
    std::vector<double> all;
    std::vector<double> near;
    std::vector<double> away;
    for (const auto& mine : samples) {
        for (const Sample& sample : mine) {
            all.push_back(sample.micros);
            const auto close = std::find_if(restarts.begin(), restarts.end(), [&](Clock::time_point at) {
                return sample.at > at - std::chrono::milliseconds(15) && sample.at < at + std::chrono::milliseconds(5);
            });
            (close != restarts.end() ? near : away).push_back(sample.micros);
        }
    }
    // The bound the restarts keep, as a multiple of the size that asks for one.
    const double walBound = static_cast<double>(largestWal) / static_cast<double>(server::SqliteStorage::kWalRestartBytes);
    std::printf("%d s, %d clients: %zu spins (%.0f/s), WAL at most %.1f MiB (%.2fx the restart size), %zu restarts seen\n",
                seconds, clients, all.size(), static_cast<double>(all.size()) / seconds,
                static_cast<double>(largestWal) / (1 << 20), walBound, restarts.size());
    std::printf("%-22s %10s %10s %10s %10s\n", "spins", "count", "p50 us", "p99 us", "max us");
    const auto row = [](const char* name, const std::vector<double>& values) {
        std::printf("%-22s %10zu %10.0f %10.0f %10.0f\n", name, values.size(), server_bench::percentile(values, 0.5),
                    server_bench::percentile(values, 0.99), values.empty() ? 0.0 : *std::max_element(values.begin(), values.end()));
    };
    row("all", all);
    row("near a restart", near);
    row("away from restarts", away);
    std::filesystem::remove_all(dataDir);
    return 0;
}
