#include "game/ServiceMetrics.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace server {
namespace {

// Pruning a shard costs a pass over it, so it is done once per this many new sightings.
constexpr uint64_t kPruneEvery = 4096;

size_t codeIndex(int httpStatus) {
    const auto* found = std::find(kCountedHttpCodes.begin(), kCountedHttpCodes.end() - 1, httpStatus);
    return static_cast<size_t>(std::distance(kCountedHttpCodes.begin(), found));
}

}  // namespace

void RouteFigures::record(int httpStatus, int64_t microseconds) {
    answers[codeIndex(httpStatus)].fetch_add(1, std::memory_order_relaxed);
    latency.observe(microseconds);
}

RouteFigures& ServiceMetrics::addRoute(std::string route) { return m_routes.emplace_back(std::move(route)); }

void ServiceMetrics::recordSpin(int machineId, int64_t playerId, int64_t bet, int64_t win, int64_t nowSeconds) {
    if (machineId < kFirstMachineId || machineId > kLastMachineId || bet <= 0) {
        return;
    }
    MachineFigures& figures = m_machines[static_cast<size_t>(machineId - kFirstMachineId)];
    figures.spins.fetch_add(1, std::memory_order_relaxed);
    figures.coinsBet.fetch_add(static_cast<uint64_t>(bet), std::memory_order_relaxed);
    figures.coinsWon.fetch_add(static_cast<uint64_t>(std::max<int64_t>(0, win)), std::memory_order_relaxed);
    const double ratio = static_cast<double>(win) / static_cast<double>(bet);
    figures.returnSum.fetch_add(ratio, std::memory_order_relaxed);
    figures.returnSquares.fetch_add(ratio * ratio, std::memory_order_relaxed);

    SeenShard& shard = m_seen[static_cast<uint64_t>(playerId) % kSeenShards];
    const std::lock_guard lock(shard.mutex);
    shard.lastSeen[playerId] = nowSeconds;
    if (++shard.insertsSincePrune >= kPruneEvery) {
        shard.insertsSincePrune = 0;
        std::erase_if(shard.lastSeen, [&](const auto& seen) { return seen.second < nowSeconds - kSeenWindowSeconds; });
    }
}

const MachineFigures* ServiceMetrics::machine(int machineId) const {
    if (machineId < kFirstMachineId || machineId > kLastMachineId) {
        return nullptr;
    }
    return &m_machines[static_cast<size_t>(machineId - kFirstMachineId)];
}

ObservedReturn ServiceMetrics::observedReturn(int machineId) const {
    const MachineFigures* figures = machine(machineId);
    if (figures == nullptr || figures->spins.load() == 0) {
        return {};
    }
    const uint64_t spins = figures->spins.load();
    const double count = static_cast<double>(spins);
    const double mean = figures->returnSum.load() / count;
    const double variance = std::max(0.0, figures->returnSquares.load() / count - mean * mean);
    const double bet = static_cast<double>(figures->coinsBet.load());
    return {spins, bet > 0 ? static_cast<double>(figures->coinsWon.load()) / bet : 0, std::sqrt(variance / count)};
}

uint64_t ServiceMetrics::totalSpins() const {
    uint64_t total = 0;
    for (const MachineFigures& figures : m_machines) {
        total += figures.spins.load(std::memory_order_relaxed);
    }
    return total;
}

int64_t ServiceMetrics::playersSeen(int64_t nowSeconds) const {
    int64_t seen = 0;
    for (const SeenShard& shard : m_seen) {
        const std::lock_guard lock(shard.mutex);
        seen += std::count_if(shard.lastSeen.begin(), shard.lastSeen.end(),
                              [&](const auto& entry) { return entry.second >= nowSeconds - kSeenWindowSeconds; });
    }
    return seen;
}

}  // namespace server
