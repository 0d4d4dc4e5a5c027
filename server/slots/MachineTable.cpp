// Pay data of the eighteen machines. Strips hold the symbols of each reel (counts below; every
// symbol cell is followed by a blank cell); the stop weights decide how often the middle row shows
// a symbol rather than the blank, and among the symbols a copy is as likely as any other. The
// tests hold every machine to a return of 92-96%, a win on 25-40% of spins and a big win at least
// once in 300 spins.
#include "MachineDefinition.h"

namespace server::slots {
namespace {

constexpr SymbolSet kNone = 0;  // the reel takes no part in the win

PayRule triple(int symbol, int pays)
{
    const SymbolSet set = symbolSet({symbol});
    return {symbol, {set, set, set}, pays};
}

PayRule line(int element, SymbolSet first, SymbolSet second, SymbolSet third, int pays)
{
    return {element, {first, second, third}, pays};
}

// The same symbol on two neighbouring reels, starting at `firstReel` (0 or 1).
PayRule pair(int symbol, int firstReel, int pays)
{
    PayRule rule{symbol, {kNone, kNone, kNone}, pays};
    rule.reels[firstReel] = rule.reels[firstReel + 1] = symbolSet({symbol});
    return rule;
}

SeriesRule heldMiddleSeries(std::vector<TriggerSymbol> triggers, bool whileWinning)
{
    return {{true, false, true}, {false, true, false}, std::move(triggers), whileWinning, 0, 0, 0};
}

const std::vector<MachineDefinition> kMachines = {
    {.info = {101, "diamond", "Diamond", 7, 5, 40, Feature::None},
     .reelSymbols = {{{{1, 6}, {2, 5}, {3, 4}, {4, 2}, {6, 2}, {7, 1}},
                      {{1, 6}, {2, 5}, {3, 4}, {4, 2}, {6, 2}, {7, 1}},
                      {{1, 6}, {2, 5}, {3, 4}, {4, 2}, {6, 2}, {7, 1}}}},
     .stopWeights = {2, 1},
     .payRules = {triple(7, 316), triple(6, 80), triple(4, 36), triple(3, 20), triple(2, 10), triple(1, 6),
                  line(1, symbolSet({1, 2, 3, 4, 6}), symbolSet({1, 2, 3, 4, 6}), symbolSet({1, 2, 3, 4, 6}), 1)},
     .wilds = {{7, 2}},
     .feature = {}},
    {.info = {102, "redhot", "Red Hot", 8, 5, 40, Feature::None},
     .reelSymbols = {{{{1, 7}, {2, 6}, {3, 4}, {4, 3}},
                      {{1, 6}, {2, 4}, {3, 3}, {4, 2}, {6, 2}, {7, 2}, {8, 1}},
                      {{1, 7}, {2, 6}, {3, 4}, {4, 3}}}},
     .stopWeights = {2, 1},
     .payRules = {triple(4, 30), triple(3, 13), triple(2, 6), triple(1, 3),
                  line(1, symbolSet({1, 2, 3, 4}), symbolSet({1, 2, 3, 4}), symbolSet({1, 2, 3, 4}), 1)},
     .wilds = {{6, 2}, {7, 3}, {8, 5}},
     .feature = {}},
    {.info = {103, "america", "America", 7, 7, 42, Feature::None},
     .reelSymbols = {{{{1, 6}, {2, 5}, {3, 4}, {4, 3}, {5, 2}, {6, 1}},
                      {{1, 6}, {2, 5}, {3, 4}, {4, 3}, {5, 2}, {6, 1}},
                      {{1, 6}, {2, 5}, {3, 4}, {4, 3}, {5, 2}, {6, 1}}}},
     .stopWeights = {2, 1},
     .payRules = {triple(6, 700), triple(5, 150), triple(4, 72), triple(3, 36), triple(2, 21), triple(1, 14),
                  line(1, symbolSet({1, 2, 3, 4, 5, 6}), symbolSet({1, 2, 3, 4, 5, 6}), symbolSet({1, 2, 3, 4, 5, 6}), 2)},
     .wilds = {},
     .feature = {}},
    {.info = {104, "clover", "Clover", 6, 4, 40, Feature::None},
     .reelSymbols = {{{{1, 7}, {2, 6}, {3, 4}, {5, 2}, {6, 1}},
                      {{1, 7}, {2, 6}, {3, 4}, {5, 2}, {6, 1}},
                      {{1, 7}, {2, 6}, {3, 4}, {5, 2}, {6, 1}}}},
     .stopWeights = {2, 1},
     .payRules = {triple(6, 253), triple(5, 36), triple(3, 14), triple(2, 7), triple(1, 4),
                  line(1, symbolSet({1, 2, 3, 5}), symbolSet({1, 2, 3, 5}), symbolSet({1, 2, 3, 5}), 1)},
     .wilds = {{6, 3}},
     .feature = {}},
    // Cherry: each reel has its own third of three pictures (2-3-1, 5-6-4, 8-9-7 complete one);
    // 10 is the cherry of every reel; 11 and 12, on reel 3 only, are wilds doubling and
    // tripling. Reel 1 may slide down and reel 2 up.
    {.info = {105, "cherry", "Cherry", 13, 13, 40, Feature::Slide},
     .reelSymbols = {{{{2, 4}, {5, 5}, {8, 7}, {10, 4}},
                      {{3, 4}, {6, 5}, {9, 7}, {10, 4}},
                      {{1, 4}, {4, 4}, {7, 5}, {10, 4}, {11, 2}, {12, 1}}}},
     .stopWeights = {2, 1},
     .payRules = {triple(10, 19), line(2, symbolSet({2}), symbolSet({3}), symbolSet({1}), 9),
                  line(5, symbolSet({5}), symbolSet({6}), symbolSet({4}), 4),
                  line(8, symbolSet({8}), symbolSet({9}), symbolSet({7}), 2),
                  line(2, symbolSet({2, 5, 8}), symbolSet({3, 6, 9}), symbolSet({1, 4, 7}), 1)},
     .wilds = {{11, 2}, {12, 3}},
     .feature = SlideRule{{1, -1, 0}, false}},
    // HighFive: every reel stopping on a blank slides down by one when that pays more.
    {.info = {108, "highfive", "High Five", 8, 7, 80, Feature::Slide},
     .reelSymbols = {{{{1, 10}, {2, 9}, {3, 7}, {4, 5}, {5, 4}, {6, 3}, {8, 2}},
                      {{1, 10}, {2, 9}, {3, 7}, {4, 5}, {5, 4}, {6, 3}, {8, 2}},
                      {{1, 10}, {2, 9}, {3, 7}, {4, 5}, {5, 4}, {6, 3}, {8, 2}}}},
     .stopWeights = {2, 1},
     .payRules = {triple(8, 250), triple(6, 100), triple(5, 50), triple(4, 30), triple(3, 20), triple(2, 14),
                  triple(1, 10), line(8, symbolSet({8}), symbolSet({8}), kNone, 5),
                  line(8, symbolSet({8}), kNone, kNone, 1),
                  pair(1, 0, 1), pair(2, 0, 1), pair(3, 0, 1), pair(4, 0, 1), pair(5, 0, 1), pair(6, 0, 1),
                  pair(1, 1, 1), pair(2, 1, 1), pair(3, 1, 1), pair(4, 1, 1), pair(5, 1, 1), pair(6, 1, 1)},
     .wilds = {},
     .feature = SlideRule{{1, 1, 1}, true}},
    // SWheel: the wheels 6, 7, 8 of reel 2 are wilds that hold reel 2 for 1, 2 or 3 respins of
    // reels 1 and 3; 9 and 10 of the outer reels pay only with a wheel between them.
    {.info = {109, "swheel", "Super Wheel", 10, 5, 40, Feature::RespinSeries},
     .reelSymbols = {{{{1, 6}, {2, 5}, {3, 4}, {4, 2}, {9, 2}, {10, 1}},
                      {{1, 6}, {2, 5}, {3, 3}, {4, 2}, {6, 2}, {7, 1}, {8, 1}},
                      {{1, 6}, {2, 5}, {3, 4}, {4, 2}, {9, 2}, {10, 1}}}},
     .stopWeights = {2, 1},
     .payRules = {line(10, symbolSet({10}), symbolSet({10}), symbolSet({10}), 40),
                  line(9, symbolSet({9}), symbolSet({9}), symbolSet({9}), 17),
                  triple(4, 34), triple(3, 20), triple(2, 11), triple(1, 7),
                  line(1, symbolSet({1, 2, 3, 4, 9, 10}), symbolSet({1, 2, 3, 4}), symbolSet({1, 2, 3, 4, 9, 10}), 1)},
     .wilds = {{6, 1}, {7, 1}, {8, 1}},
     .feature = heldMiddleSeries({{6, 1}, {7, 2}, {8, 3}}, false)},
    // Money: the money bag 7 of reel 2 is a wild and gives reel 3 one more spin.
    {.info = {110, "money", "Money", 8, 8, 40, Feature::SingleRespin},
     .reelSymbols = {{{{1, 6}, {2, 5}, {3, 4}, {4, 2}, {5, 2}, {6, 1}},
                      {{1, 6}, {2, 4}, {3, 3}, {4, 2}, {5, 2}, {6, 1}, {7, 2}},
                      {{1, 6}, {2, 5}, {3, 4}, {4, 2}, {5, 2}, {6, 1}}}},
     .stopWeights = {2, 1},
     .payRules = {triple(6, 169), triple(5, 84), triple(4, 42), triple(3, 20), triple(2, 9), triple(1, 4),
                  line(1, symbolSet({1, 2, 3, 4, 5, 6}), symbolSet({1, 2, 3, 4, 5, 6}), symbolSet({1, 2, 3, 4, 5, 6}), 2)},
     .wilds = {{7, 1}},
     .feature = SingleRespinRule{RespinChoice::FixedReel, 2, 1, symbolSet({7})}},
    // SSeven: a losing line with two equal symbols holds them and respins the third reel.
    {.info = {111, "sseven", "Super Seven", 7, 7, 40, Feature::SingleRespin},
     .reelSymbols = {{{{1, 6}, {2, 5}, {3, 4}, {4, 2}, {5, 2}, {6, 1}},
                      {{1, 6}, {2, 5}, {3, 4}, {4, 2}, {5, 2}, {6, 1}},
                      {{1, 6}, {2, 5}, {3, 4}, {4, 2}, {5, 2}, {6, 1}}}},
     .stopWeights = {3, 1},
     .payRules = {triple(6, 180), triple(5, 60), triple(4, 30), triple(3, 20), triple(2, 9), triple(1, 5),
                  line(1, symbolSet({1}), symbolSet({1}), kNone, 2), line(1, symbolSet({1}), kNone, kNone, 1)},
     .wilds = {},
     .feature = SingleRespinRule{RespinChoice::MatchingPair, 0, 0, kNone}},
    // Dice: the die 6 of reel 2 is a wild held while reels 1 and 3 roll again, as long as they
    // win, up to five times.
    {.info = {112, "dice", "Dice", 7, 7, 40, Feature::RespinSeries},
     .reelSymbols = {{{{1, 6}, {2, 5}, {3, 4}, {4, 3}, {5, 2}},
                      {{1, 6}, {2, 5}, {3, 3}, {4, 2}, {5, 2}, {6, 2}},
                      {{1, 6}, {2, 5}, {3, 4}, {4, 3}, {5, 2}}}},
     .stopWeights = {2, 1},
     .payRules = {triple(5, 72), triple(4, 36), triple(3, 22), triple(2, 16), triple(1, 12),
                  line(1, symbolSet({1, 2, 3, 4, 5}), symbolSet({1, 2, 3, 4, 5}), symbolSet({1, 2, 3, 4, 5}), 1)},
     .wilds = {{6, 1}},
     .feature = heldMiddleSeries({{6, 5}}, true)},
    {.info = {113, "classic", "Classic", 7, 7, 40, Feature::None},
     .reelSymbols = {{{{1, 5}, {2, 4}, {3, 3}, {4, 2}, {5, 3}, {6, 3}},
                      {{1, 5}, {2, 4}, {3, 3}, {4, 2}, {5, 3}, {6, 3}},
                      {{1, 5}, {2, 4}, {3, 3}, {4, 2}, {5, 3}, {6, 3}}}},
     .stopWeights = {2, 1},
     .payRules = {triple(4, 250), triple(6, 90), triple(5, 80), triple(3, 53), triple(2, 20), triple(1, 7),
                  line(1, symbolSet({1, 2, 3, 4, 5, 6}), symbolSet({1, 2, 3, 4, 5, 6}), symbolSet({1, 2, 3, 4, 5, 6}), 2)},
     .wilds = {},
     .feature = {}},
    // Equation: the signs 6, 7, 8 of reel 2 are wilds multiplying by 2, 3 and 4.
    {.info = {114, "equation", "Equation", 9, 9, 40, Feature::None},
     .reelSymbols = {{{{1, 6}, {2, 5}, {3, 4}, {4, 3}, {5, 2}},
                      {{1, 6}, {2, 4}, {3, 3}, {4, 2}, {5, 1}, {6, 2}, {7, 1}, {8, 1}},
                      {{1, 6}, {2, 5}, {3, 4}, {4, 3}, {5, 2}}}},
     .stopWeights = {2, 1},
     .payRules = {triple(5, 61), triple(4, 30), triple(3, 15), triple(2, 9), triple(1, 5),
                  line(1, symbolSet({1, 2, 3, 4, 5}), symbolSet({1, 2, 3, 4, 5}), symbolSet({1, 2, 3, 4, 5}), 1)},
     .wilds = {{6, 2}, {7, 3}, {8, 4}},
     .feature = {}},
    // Bomb: the bomb 5 of reel 2 lights three respins of every reel; a bomb landing in the
    // middle of reel 2 during them pays its prize as "respin_win".
    {.info = {115, "bomb", "Bomb", 6, 6, 40, Feature::RespinSeries},
     .reelSymbols = {{{{1, 7}, {2, 6}, {3, 4}, {4, 3}},
                      {{1, 7}, {2, 5}, {3, 3}, {4, 2}, {5, 3}},
                      {{1, 7}, {2, 6}, {3, 4}, {4, 3}}}},
     .stopWeights = {2, 1},
     .payRules = {triple(4, 63), triple(3, 34), triple(2, 15), triple(1, 5),
                  line(1, symbolSet({1, 2, 3, 4}), symbolSet({1, 2, 3, 4}), symbolSet({1, 2, 3, 4}), 1)},
     .wilds = {},
     .feature = SeriesRule{{true, true, true}, {false, true, false}, {{5, 3}}, false, 5, 1, 10}},
    // Sicbo: the cup 4 of reel 2 is a wild held for three respins of reels 1 and 3.
    {.info = {116, "sicbo", "Sic Bo", 5, 5, 40, Feature::RespinSeries},
     .reelSymbols = {{{{1, 9}, {2, 7}, {3, 4}},
                      {{1, 9}, {2, 6}, {3, 3}, {4, 2}},
                      {{1, 9}, {2, 7}, {3, 4}}}},
     .stopWeights = {2, 1},
     .payRules = {triple(3, 25), triple(2, 11), triple(1, 4),
                  line(1, symbolSet({1, 2, 3}), symbolSet({1, 2, 3}), symbolSet({1, 2, 3}), 1)},
     .wilds = {{4, 1}},
     .feature = heldMiddleSeries({{4, 3}}, false)},
    // Chip: every chip 5 in the middle row gives one respin of all reels; the 6 of reel 2 is a
    // doubling wild.
    {.info = {117, "chip", "Chip", 7, 7, 40, Feature::RespinSeries},
     .reelSymbols = {{{{1, 6}, {2, 5}, {3, 4}, {4, 3}, {5, 2}},
                      {{1, 6}, {2, 5}, {3, 3}, {4, 2}, {5, 2}, {6, 2}},
                      {{1, 6}, {2, 5}, {3, 4}, {4, 3}, {5, 2}}}},
     .stopWeights = {2, 1},
     .payRules = {triple(5, 80), triple(4, 40), triple(3, 20), triple(2, 14), triple(1, 10),
                  line(1, symbolSet({1, 2, 3, 4, 5}), symbolSet({1, 2, 3, 4, 5}), symbolSet({1, 2, 3, 4, 5}), 1)},
     .wilds = {{6, 2}},
     .feature = SeriesRule{{true, true, true}, {true, true, true}, {{5, 1}}, false, 0, 0, 0}},
    // Fruit: cherries 1 pay from the left.
    {.info = {118, "fruit", "Fruit", 7, 7, 42, Feature::None},
     .reelSymbols = {{{{1, 5}, {2, 5}, {3, 4}, {4, 3}, {5, 2}, {6, 2}},
                      {{1, 5}, {2, 5}, {3, 4}, {4, 3}, {5, 2}, {6, 2}},
                      {{1, 5}, {2, 5}, {3, 4}, {4, 3}, {5, 2}, {6, 2}}}},
     .stopWeights = {2, 1},
     .payRules = {triple(6, 253), triple(5, 127), triple(4, 40), triple(3, 25), triple(2, 20), triple(1, 6),
                  line(1, symbolSet({1}), symbolSet({1}), kNone, 2), line(1, symbolSet({1}), kNone, kNone, 1),
                  line(1, symbolSet({1, 2, 3, 4, 5, 6}), symbolSet({1, 2, 3, 4, 5, 6}), symbolSet({1, 2, 3, 4, 5, 6}), 2)},
     .wilds = {},
     .feature = {}},
    // Royal: the crown 7 is a doubling wild on every reel.
    {.info = {119, "royal", "Royal", 8, 8, 40, Feature::None},
     .reelSymbols = {{{{1, 5}, {2, 4}, {3, 4}, {4, 3}, {5, 2}, {6, 1}, {7, 1}},
                      {{1, 5}, {2, 4}, {3, 4}, {4, 3}, {5, 2}, {6, 1}, {7, 1}},
                      {{1, 5}, {2, 4}, {3, 4}, {4, 3}, {5, 2}, {6, 1}, {7, 1}}}},
     .stopWeights = {2, 1},
     .payRules = {triple(7, 549), triple(6, 110), triple(5, 55), triple(4, 30), triple(3, 20), triple(2, 9),
                  triple(1, 6),
                  line(1, symbolSet({1, 2, 3, 4, 5, 6}), symbolSet({1, 2, 3, 4, 5, 6}), symbolSet({1, 2, 3, 4, 5, 6}), 1)},
     .wilds = {{7, 2}},
     .feature = {}},
    // Flash: the bolt 6 is a wild; a losing line with a bolt respins the reel whose respin has
    // the best chance.
    {.info = {120, "flash", "Flash", 7, 7, 40, Feature::SingleRespin},
     .reelSymbols = {{{{1, 6}, {2, 5}, {3, 4}, {4, 2}, {5, 2}, {6, 1}},
                      {{1, 6}, {2, 5}, {3, 4}, {4, 2}, {5, 2}, {6, 1}},
                      {{1, 6}, {2, 5}, {3, 4}, {4, 2}, {5, 2}, {6, 1}}}},
     .stopWeights = {2, 1},
     .payRules = {triple(6, 169), triple(5, 68), triple(4, 40), triple(3, 24), triple(2, 16), triple(1, 10),
                  line(1, symbolSet({1, 2, 3, 4, 5}), symbolSet({1, 2, 3, 4, 5}), symbolSet({1, 2, 3, 4, 5}), 1)},
     .wilds = {{6, 1}},
     .feature = SingleRespinRule{RespinChoice::BestChance, 0, 0, symbolSet({6})}},
};

}  // namespace

std::span<const MachineDefinition> machineDefinitions() { return kMachines; }

}  // namespace server::slots
