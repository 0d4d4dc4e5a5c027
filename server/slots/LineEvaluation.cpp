#include "LineEvaluation.h"

namespace server::slots {
namespace {

// The multiplier a wild brings to the cell, or 0 when the symbol is no wild.
int wildMultiplier(const MachineDefinition& definition, int symbol)
{
    for (const Wild& wild : definition.wilds)
        if (wild.symbol == symbol) return wild.multiplier;
    return 0;
}

// The rule's pay on this row, wild multipliers included; 0 when it does not match. Wilds alone do
// not make another symbol's line: a row of wilds pays the wilds' own rule.
int rulePays(const MachineDefinition& definition, const PayRule& rule, const MiddleRow& row)
{
    int multiplier = 1;
    bool natural = false;
    for (int reel = 0; reel < kReels; ++reel) {
        const SymbolSet accepted = rule.reels[reel];
        if (accepted == 0) continue;
        if (contains(accepted, row[reel])) {
            natural = true;
            continue;
        }
        const int wild = wildMultiplier(definition, row[reel]);
        if (wild == 0) return 0;
        multiplier *= wild;
    }
    return natural ? rule.pays * multiplier : 0;
}

}  // namespace

LineWin evaluateLine(const MachineDefinition& definition, const MiddleRow& row)
{
    LineWin best;
    for (const PayRule& rule : definition.payRules) {
        const int pays = rulePays(definition, rule, row);
        if (pays <= best.pays) continue;
        best.pays = pays;
        best.element = rule.element;
        for (int reel = 0; reel < kReels; ++reel) best.chosen[reel] = rule.reels[reel] != 0;
    }
    return best;
}

}  // namespace server::slots
