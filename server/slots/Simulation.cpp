#include "Simulation.h"

#include "MachineCatalogue.h"
#include "SpinPlay.h"
#include "SpinTiers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace server::slots {

SimulationReport simulate(int machineId, int64_t spins, uint64_t seed)
{
    if (spins < 1) throw std::invalid_argument("spins must be at least 1");
    const Machine& machine = machineById(machineId);
    SeededRandom random(seed);
    double sum = 0;
    double sumOfSquares = 0;
    int64_t hits = 0;
    int64_t features = 0;
    int64_t bigWins = 0;
    for (int64_t spin = 0; spin < spins; ++spin) {
        const PlayedSpin played = playSpin(machine, random);
        const double pays = played.totalPays();
        sum += pays;
        sumOfSquares += pays * pays;
        hits += pays > 0;
        features += played.results.size() > 1;
        bigWins += pays >= kBigTiers[0].fromMultiple;
    }
    const double count = static_cast<double>(spins);
    const double mean = sum / count;
    const double variance = std::max(0.0, sumOfSquares / count - mean * mean);
    return {spins, mean, std::sqrt(variance / count), hits / count, features / count, bigWins / count};
}

namespace {

// Takes the text only when all of it is a decimal number: "12x" stops at the x and "" consumes
// nothing, so both fail. On failure value keeps what it held.
bool parseNumber(const char* text, int64_t least, int64_t& value)
{
    char* end = nullptr;
    const long long parsed = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || parsed < least) return false;
    value = parsed;
    return true;
}

}  // namespace

int runSimulateCommand(int argc, char** argv)
{
    int64_t spins = 0;
    int64_t seed = 1;
    const bool allMachines = argc >= 1 && std::string(argv[0]) == "all";
    const MachineInfo* chosen = argc >= 1 && !allMachines ? findMachine(std::string_view(argv[0])) : nullptr;
    if (argc < 2 || argc > 3 || (!allMachines && chosen == nullptr) || !parseNumber(argv[1], 1, spins) ||
        (argc == 3 && !parseNumber(argv[2], 0, seed))) {
        std::fprintf(stderr, "usage: lanterna-server simulate MACHINE|all SPINS [SEED]\n"
                             "  MACHINE: an id (101) or a key (diamond)\n");
        return 2;
    }
    std::vector<MachineInfo> machines;
    if (allMachines) machines.assign(machineCatalogue().begin(), machineCatalogue().end());
    else machines.push_back(*chosen);

    std::printf("%-13s %9s %9s %9s %8s %9s %9s %12s %9s %13s\n", "machine", "base", "designed", "measured",
                "std.err", "deviation", "hit rate", "feature rate", "big wins", "spins per big");
    for (const MachineInfo& info : machines) {
        const double designed = designedReturn(info.id);
        const SimulationReport report = simulate(info.id, spins, static_cast<uint64_t>(seed));
        const double deviation =
            report.standardError > 0 ? (report.returnToPlayer - designed) / report.standardError : 0;
        const double spinsPerBigWin = report.bigWinRate > 0 ? 1 / report.bigWinRate : 0;
        std::printf("%3d %-9s %8.3f%% %8.3f%% %8.3f%% %7.3f%% %+8.2fs %8.3f%% %11.3f%% %8.3f%% %13.0f\n", info.id,
                    std::string(info.key).c_str(), 100 * designedBaseReturn(info.id), 100 * designed,
                    100 * report.returnToPlayer, 100 * report.standardError, deviation, 100 * report.hitRate,
                    100 * report.featureRate, 100 * report.bigWinRate, spinsPerBigWin);
    }
    std::printf("base: exact return of the first result alone; designed: exact, features included;\n"
                "deviation: (measured - designed) / std.err; big wins: spins paying %lld times the bet or more\n",
                static_cast<long long>(kBigTiers[0].fromMultiple));
    std::printf("%lld spins per machine, seed %lld\n", static_cast<long long>(spins), static_cast<long long>(seed));
    return 0;
}

}  // namespace server::slots
