#include "Machine.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace server::slots {

std::vector<int> layOutStrip(const std::vector<SymbolCount>& symbols, int blank)
{
    // The k-th copy of a symbol with n copies goes to fraction (k + 0.5) / n of the strip, so
    // copies of one symbol sit as far apart as their number allows.
    struct Placement {
        double at;
        int order;
        int symbol;
    };
    std::vector<Placement> placements;
    for (size_t order = 0; order < symbols.size(); ++order) {
        const SymbolCount& entry = symbols[order];
        for (int k = 0; k < entry.count; ++k)
            placements.push_back({(k + 0.5) / entry.count, static_cast<int>(order), entry.symbol});
    }
    // The order breaks ties, since symbols with odd counts all have a copy at exactly 0.5 and
    // std::sort promises nothing for equal elements. Counts of 2 for symbol 1 and 1 for symbol 2
    // give 0.25, 0.5, 0.75, thus 1, 2, 1 with blanks between.
    std::sort(placements.begin(), placements.end(), [](const Placement& a, const Placement& b) {
        return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    std::vector<int> strip;
    for (const Placement& placement : placements) {
        strip.push_back(placement.symbol);
        strip.push_back(blank);
    }
    return strip;
}

// Only the address of the definition is kept, so it must outlive the machine.
Machine::Machine(const MachineDefinition& definition) : m_definition(&definition)
{
    for (int reel = 0; reel < kReels; ++reel)
        m_strips[reel] = layOutStrip(definition.reelSymbols[reel], definition.info.blank);
}

int Machine::cell(int reel, int index) const
{
    // Wraps by the declared length, not the vector's size, so each reel's counts must sum to half
    // of it.
    const int length = stripLength();
    return m_strips[reel][((index % length) + length) % length];
}

Column Machine::column(int reel, int stop) const
{
    Column column{};
    for (int row = 0; row < kRows; ++row) column[row] = cell(reel, stop + row);
    return column;
}

Window Machine::window(const Stops& stops) const
{
    Window window{};
    for (int reel = 0; reel < kReels; ++reel) window[reel] = column(reel, stops[reel]);
    return window;
}

MiddleRow Machine::middleRow(const Stops& stops) const
{
    MiddleRow row{};
    for (int reel = 0; reel < kReels; ++reel) row[reel] = cell(reel, stops[reel] + kMiddleRow);
    return row;
}

// Strips lay out symbol, blank, symbol, blank...: cell 2k holds a symbol, 2k + 1 the blank.
int Machine::drawStop(Random& random) const
{
    const StopWeights weights = m_definition->stopWeights;
    const int pairWeight = weights.symbol + weights.blank;
    const int draw = static_cast<int>(random.below(static_cast<uint32_t>(stopWeightTotal())));
    const int middle = 2 * (draw / pairWeight) + (draw % pairWeight < weights.symbol ? 0 : 1);
    return (middle - kMiddleRow + stripLength()) % stripLength();
}

int Machine::stopWeight(int stop) const
{
    const StopWeights weights = m_definition->stopWeights;
    const int middle = ((stop + kMiddleRow) % stripLength() + stripLength()) % stripLength();
    return middle % 2 == 0 ? weights.symbol : weights.blank;
}

int Machine::stopWeightTotal() const
{
    const StopWeights weights = m_definition->stopWeights;
    return stripLength() / 2 * (weights.symbol + weights.blank);
}

const Machine& machineById(int machineId)
{
    static const std::vector<Machine> machines = [] {
        std::vector<Machine> built;
        for (const MachineDefinition& definition : machineDefinitions()) built.emplace_back(definition);
        return built;
    }();
    for (const Machine& machine : machines)
        if (machine.id() == machineId) return machine;
    throw std::invalid_argument("no machine with id " + std::to_string(machineId));
}

}  // namespace server::slots
