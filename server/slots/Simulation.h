// Return-to-player figures: the exact design of each machine and measured runs of many spins.
#pragma once

#include <cstdint>

namespace server::slots {

struct SimulationReport {
    int64_t spins = 0;
    double returnToPlayer = 0;  // total won / total bet
    double standardError = 0;   // of returnToPlayer, from the per-spin variance
    double hitRate = 0;         // spins that paid anything
    double featureRate = 0;     // spins with a slide or a respin
    double bigWinRate = 0;      // spins whose total win reaches the first big tier
};

// Plays `spins` spins of one bet unit each on a generator seeded with `seed`.
// Precondition: a known machine id and spins >= 1 (throws std::invalid_argument otherwise).
SimulationReport simulate(int machineId, int64_t spins, uint64_t seed);

// The expected return of the machine, summed exactly over every stop combination of its strips,
// features included. Computed once per machine, then cached (thread-safe).
double designedReturn(int machineId);

// The part of designedReturn that the first result pays on its own, features left out.
double designedBaseReturn(int machineId);

// `lanterna-server simulate MACHINE SPINS [SEED]`: argv holds the words after "simulate"
// (argv[0] = MACHINE: an id, a key, or "all"). Prints the designed return and the measured
// figures to stdout; returns 0, or 2 with a usage line on stderr for bad arguments.
int runSimulateCommand(int argc, char** argv);

}  // namespace server::slots
