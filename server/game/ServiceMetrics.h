// What the services did, counted as it happens for the operator's metrics and page: answers and
// latencies per route, spins and coins per machine, log-ins, purchases, bonuses, tournament
// payouts, the bots, and which players were seen lately. Everything adds to atomics (the players
// seen to a sharded map), so the request path never waits on a reader.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Metrics.h"

namespace server {

// The HTTP codes the services answer; any other is counted as "other".
inline constexpr std::array<int, 13> kCountedHttpCodes = {200, 400, 401, 403, 404, 405, 409,
                                                          413, 429, 431, 500, 503, 0};

struct RouteFigures {
    explicit RouteFigures(std::string name) : route(std::move(name)) {}

    void record(int httpStatus, int64_t microseconds);

    const std::string route;  // its address pattern
    LatencyHistogram latency;
    std::array<std::atomic<uint64_t>, kCountedHttpCodes.size()> answers{};  // by kCountedHttpCodes
};

struct MachineFigures {
    std::atomic<uint64_t> spins{0};
    std::atomic<uint64_t> coinsBet{0};
    std::atomic<uint64_t> coinsWon{0};
    // Of each spin's win over its bet, for the spread of the observed return.
    std::atomic<double> returnSum{0};
    std::atomic<double> returnSquares{0};
};

// The observed return of a machine with its standard error.
struct ObservedReturn {
    uint64_t spins = 0;
    double observed = 0;  // coins won / coins bet
    double standardError = 0;
};

class ServiceMetrics {
public:
    static constexpr int kFirstMachineId = 101;
    static constexpr int kLastMachineId = 120;
    static constexpr int64_t kSeenWindowSeconds = 60;

    // Routes are added before the first request, and live as long as this.
    RouteFigures& addRoute(std::string route);
    const std::deque<RouteFigures>& routes() const { return m_routes; }

    void recordSpin(int machineId, int64_t playerId, int64_t bet, int64_t win, int64_t nowSeconds);
    const MachineFigures* machine(int machineId) const;
    ObservedReturn observedReturn(int machineId) const;
    uint64_t totalSpins() const;
    // Players who spun within the last minute before `nowSeconds`.
    int64_t playersSeen(int64_t nowSeconds) const;

    std::atomic<uint64_t> guestLogins{0};
    std::atomic<uint64_t> facebookLogins{0};
    std::atomic<uint64_t> purchasesCredited{0};
    std::atomic<uint64_t> purchasesRefused{0};
    std::atomic<uint64_t> dailyBonuses{0};
    std::atomic<uint64_t> dailyBonusCoins{0};
    std::atomic<uint64_t> timedBonuses{0};
    std::atomic<uint64_t> timedBonusCoins{0};
    std::atomic<uint64_t> toursSettled{0};
    std::atomic<uint64_t> tourCoinsPaid{0};
    std::atomic<int64_t> botsPlaying{0};
    std::atomic<uint64_t> storageErrors{0};  // requests that failed on the storage

private:
    struct SeenShard {
        mutable std::mutex mutex;
        std::unordered_map<int64_t, int64_t> lastSeen;  // player id -> seconds
        uint64_t insertsSincePrune = 0;
    };
    static constexpr size_t kSeenShards = 32;

    std::deque<RouteFigures> m_routes;  // a deque keeps their addresses as routes are added
    std::array<MachineFigures, kLastMachineId - kFirstMachineId + 1> m_machines;
    std::array<SeenShard, kSeenShards> m_seen;
};

}  // namespace server
