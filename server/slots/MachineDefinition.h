// The pay data of a machine: how many of each symbol every strip holds, the pay rules of the
// middle row, the wilds and the feature rule. Tables live in MachineTable.cpp.
#pragma once

#include "MachineCatalogue.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <variant>
#include <vector>

namespace server::slots {

inline constexpr int kReels = 3;
inline constexpr int kRows = 3;
inline constexpr int kMiddleRow = 1;

// Bit n set: symbol n belongs to the set. Symbol ids stay below 32.
using SymbolSet = uint32_t;

constexpr SymbolSet symbolSet(std::initializer_list<int> symbols)
{
    SymbolSet set = 0;
    for (const int symbol : symbols) set |= SymbolSet{1} << symbol;
    return set;
}

constexpr bool contains(SymbolSet set, int symbol) { return (set >> symbol) & 1u; }

struct SymbolCount {
    int symbol;
    int count;  // cells of the strip holding it
};

// The middle row pays when every reel with a non-empty set shows one of its symbols (or a wild
// standing in for it). A reel with an empty set takes no part in the win.
// How often a reel stops with a symbol in the middle row against a blank: a stop whose middle
// cell holds a symbol is drawn with weight `symbol`, one whose middle holds the blank with weight
// `blank`. Strips alternate the two, so the middle row shows a symbol with chance
// symbol / (symbol + blank); among the symbol stops every copy is equally likely.
struct StopWeights {
    int symbol;
    int blank;
};

struct PayRule {
    int element;                       // reported as the combination's "element"
    std::array<SymbolSet, kReels> reels;
    int pays;                          // multiple of the bet
};

// A wild stands in for any symbol of a rule on its reel and multiplies that rule's pay.
struct Wild {
    int symbol;
    int multiplier;
};

struct TriggerSymbol {
    int symbol;
    int respins;  // respins this symbol gives when it starts a series
};

struct SlideRule {
    // Cells each reel moves in a nudge: +1 down (the cell above enters the middle row),
    // -1 up, 0 never moves.
    std::array<int, kReels> shift;
    // True: every reel showing the blank in the middle moves, all of them together.
    // False: any combination of the movable reels may move; the best paying one is chosen.
    bool blankMiddleReelsOnly;
};

struct SeriesRule {
    std::array<bool, kReels> respun;        // reels that spin again; the others are held
    std::array<bool, kReels> triggerReels;  // reels whose middle symbol may start the series
    std::vector<TriggerSymbol> triggers;    // respins of the series = sum over trigger reels
    bool whileWinning;                      // the series also ends after a respin that pays nothing
    // Prize of a respin whose middle row shows prizeSymbol on prizeReel (0: none), paid as
    // "respin_win" apart from the line.
    int prizeSymbol;
    int prizeReel;
    int prizePays;
};

enum class RespinChoice {
    FixedReel,     // `reel` respins whenever `trigger` shows in the middle of `triggerReel`
    MatchingPair,  // no win, two reels show the same symbol: both held, the third respins
    BestChance,    // no win, `trigger` shows in the middle: the reel whose respin has the best
                   // expected win respins (among those not showing `trigger`)
};

struct SingleRespinRule {
    RespinChoice choice;
    int reel;
    int triggerReel;
    SymbolSet trigger;
};

struct MachineDefinition {
    MachineInfo info;
    std::array<std::vector<SymbolCount>, kReels> reelSymbols;  // counts sum to stripLength / 2
    StopWeights stopWeights;
    std::vector<PayRule> payRules;
    std::vector<Wild> wilds;
    // monostate for line machines; the alternative matches info.feature.
    std::variant<std::monostate, SlideRule, SeriesRule, SingleRespinRule> feature;
};

// Ordered by id.
std::span<const MachineDefinition> machineDefinitions();

}  // namespace server::slots
