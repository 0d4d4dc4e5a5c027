// A machine ready to play: its definition plus the three strips laid out from the symbol counts.
#pragma once

#include "MachineDefinition.h"
#include "Random.h"

#include <array>
#include <vector>

namespace server::slots {

// The strip index of the cell in each reel's top row.
using Stops = std::array<int, kReels>;
using Column = std::array<int, kRows>;  // top, middle, bottom
using Window = std::array<Column, kReels>;
using MiddleRow = std::array<int, kReels>;

class Machine {
public:
    explicit Machine(const MachineDefinition& definition);

    const MachineDefinition& definition() const { return *m_definition; }
    int id() const { return m_definition->info.id; }
    int blank() const { return m_definition->info.blank; }
    int stripLength() const { return m_definition->info.stripLength; }
    const std::vector<int>& strip(int reel) const { return m_strips[reel]; }

    int cell(int reel, int index) const;  // index taken cyclically
    Column column(int reel, int stop) const;
    Window window(const Stops& stops) const;
    MiddleRow middleRow(const Stops& stops) const;

    // A stop of a reel drawn by the machine's stop weights (every reel draws alike).
    int drawStop(Random& random) const;
    // The weight with which drawStop picks `stop`; stopWeightTotal() is their sum over the strip.
    int stopWeight(int stop) const;
    int stopWeightTotal() const;
    double stopChance(int stop) const { return static_cast<double>(stopWeight(stop)) / stopWeightTotal(); }

private:
    const MachineDefinition* m_definition;
    std::array<std::vector<int>, kReels> m_strips;
};

// Symbols spread evenly over the strip, each followed by the blank.
std::vector<int> layOutStrip(const std::vector<SymbolCount>& symbols, int blank);

// Throws std::invalid_argument for an unknown id.
const Machine& machineById(int machineId);

}  // namespace server::slots
