/*
 * Compares the slot machines' definitions with a hand-written table and checks how machines, bets
 * and random draws are accepted or refused. The table drives the catalogue and strip tests, so a
 * changed machine has to be changed in both places. The remaining tests cover the lookups by key
 * and id, the limits of a spin request, and the seeded generator's repeatability.
 */
#include "Machine.h"
#include "SpinEngine.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace server::slots {
namespace {

// What one machine should look like. The symbols are one set per reel and leave out the blank,
// which has its own field.
struct CatalogueRow {
    int id;
    const char* key;
    int pictures;
    int blank;
    int stripLength;
    std::array<std::set<int>, kReels> symbols;
    Feature feature;
};

// Kept in id order, because the catalogue is compared with it index by index. The ids 106 and 107
// are not in it, and later tests use them as unknown machines.
const CatalogueRow kCatalogue[] = {
    {101, "diamond", 7, 5, 40, {{{1, 2, 3, 4, 6, 7}, {1, 2, 3, 4, 6, 7}, {1, 2, 3, 4, 6, 7}}}, Feature::None},
    {102, "redhot", 8, 5, 40, {{{1, 2, 3, 4}, {1, 2, 3, 4, 6, 7, 8}, {1, 2, 3, 4}}}, Feature::None},
    {103, "america", 7, 7, 42, {{{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}}}, Feature::None},
    {104, "clover", 6, 4, 40, {{{1, 2, 3, 5, 6}, {1, 2, 3, 5, 6}, {1, 2, 3, 5, 6}}}, Feature::None},
    {105, "cherry", 13, 13, 40, {{{2, 5, 8, 10}, {3, 6, 9, 10}, {1, 4, 7, 10, 11, 12}}}, Feature::Slide},
    {108, "highfive", 8, 7, 80, {{{1, 2, 3, 4, 5, 6, 8}, {1, 2, 3, 4, 5, 6, 8}, {1, 2, 3, 4, 5, 6, 8}}}, Feature::Slide},
    {109, "swheel", 10, 5, 40, {{{1, 2, 3, 4, 9, 10}, {1, 2, 3, 4, 6, 7, 8}, {1, 2, 3, 4, 9, 10}}}, Feature::RespinSeries},
    {110, "money", 8, 8, 40, {{{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6}}}, Feature::SingleRespin},
    {111, "sseven", 7, 7, 40, {{{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}}}, Feature::SingleRespin},
    {112, "dice", 7, 7, 40, {{{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5}}}, Feature::RespinSeries},
    {113, "classic", 7, 7, 40, {{{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}}}, Feature::None},
    {114, "equation", 9, 9, 40, {{{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5}}}, Feature::None},
    {115, "bomb", 6, 6, 40, {{{1, 2, 3, 4}, {1, 2, 3, 4, 5}, {1, 2, 3, 4}}}, Feature::RespinSeries},
    {116, "sicbo", 5, 5, 40, {{{1, 2, 3}, {1, 2, 3, 4}, {1, 2, 3}}}, Feature::RespinSeries},
    {117, "chip", 7, 7, 40, {{{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5}}}, Feature::RespinSeries},
    {118, "fruit", 7, 7, 42, {{{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}}}, Feature::None},
    {119, "royal", 8, 8, 40, {{{1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7}}}, Feature::None},
    {120, "flash", 7, 7, 40, {{{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}}}, Feature::SingleRespin},
};

TEST(Catalogue, ListsTheEighteenMachinesInIdOrder)
{
    const auto catalogue = machineCatalogue();
    // Must stop the test on a mismatch, since the loop reads both lists with the same index.
    ASSERT_EQ(catalogue.size(), std::size(kCatalogue));
    for (size_t i = 0; i < catalogue.size(); ++i) {
        SCOPED_TRACE(kCatalogue[i].key);
        EXPECT_EQ(catalogue[i].id, kCatalogue[i].id);
        EXPECT_EQ(catalogue[i].key, kCatalogue[i].key);
        EXPECT_EQ(catalogue[i].pictures, kCatalogue[i].pictures);
        EXPECT_EQ(catalogue[i].blank, kCatalogue[i].blank);
        EXPECT_EQ(catalogue[i].stripLength, kCatalogue[i].stripLength);
        EXPECT_EQ(catalogue[i].feature, kCatalogue[i].feature);
    }
}

// Even cells hold symbols and odd cells the blank. The lengths in the table are all even, so the
// pattern also holds where the strip wraps: with 40 cells, blank cell 39 comes before symbol cell
// 0.
TEST(Catalogue, StripsAlternateTheReelsSymbolsWithTheBlank)
{
    for (const CatalogueRow& row : kCatalogue) {
        SCOPED_TRACE(row.key);
        const Machine& machine = machineById(row.id);
        for (int reel = 0; reel < kReels; ++reel) {
            const std::vector<int>& strip = machine.strip(reel);
            ASSERT_EQ(static_cast<int>(strip.size()), row.stripLength) << "reel " << reel;
            std::set<int> symbols;
            for (size_t cell = 0; cell < strip.size(); ++cell) {
                if (cell % 2 == 1) {
                    EXPECT_EQ(strip[cell], row.blank) << "reel " << reel << " cell " << cell;
                } else {
                    EXPECT_NE(strip[cell], row.blank) << "reel " << reel << " cell " << cell;
                    symbols.insert(strip[cell]);
                }
            }
            // Comparing whole sets catches a symbol missing from the reel as well as one that does
            // not belong there.
            EXPECT_EQ(symbols, row.symbols[reel]) << "reel " << reel;
        }
    }
}

TEST(Catalogue, FeatureRuleMatchesTheFeatureKind)
{
    for (const MachineDefinition& definition : machineDefinitions()) {
        SCOPED_TRACE(definition.info.key);
        // The rule's index is the position of the alternative it holds, so reordering the
        // alternatives breaks this mapping. Kinds other than the three named fall through to 3.
        const size_t expected = definition.info.feature == Feature::None           ? 0
                                : definition.info.feature == Feature::Slide        ? 1
                                : definition.info.feature == Feature::RespinSeries ? 2
                                                                                   : 3;
        EXPECT_EQ(definition.feature.index(), expected);
    }
}

TEST(Catalogue, FindsMachinesByIdOrKey)
{
    // Checked with ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(findMachine("swheel"), nullptr);
    EXPECT_EQ(findMachine("swheel")->id, 109);
    ASSERT_NE(findMachine("108"), nullptr);
    EXPECT_EQ(findMachine("108")->key, "highfive");
    // Keys are case-sensitive, and an id must be the whole text: "113x" is not 113.
    for (const char* unknown : {"106", "107", "", "Classic", "113x"}) EXPECT_EQ(findMachine(unknown), nullptr) << unknown;
    // 100 and 121 lie just outside the listed ids, 106 and 107 in the gap. For these machineById()
    // throws, where findMachine() returns null.
    for (const int unknown : {0, 100, 106, 107, 121, -1}) {
        EXPECT_FALSE(isKnownMachine(unknown)) << unknown;
        EXPECT_THROW(machineById(unknown), std::invalid_argument) << unknown;
    }
}

TEST(Catalogue, RefusesUnknownMachinesAndBetsOutOfRange)
{
    EXPECT_TRUE(isValidBet(1));
    EXPECT_TRUE(isValidBet(kMaxBet));
    // Valid bets run from 1 to kMaxBet inclusive, so 0 and kMaxBet + 1 are the nearest refused
    // values.
    for (const int64_t bad : {int64_t{0}, int64_t{-10}, kMaxBet + 1}) {
        EXPECT_FALSE(isValidBet(bad)) << bad;
        SeededRandom random(1);
        // Machine 113 exists, so the exception can only be due to the bet.
        EXPECT_THROW(spin(113, bad, random), std::invalid_argument) << bad;
    }
    SeededRandom random(1);
    // Here the bet is fine and the machine is the unknown part.
    EXPECT_THROW(spin(106, 10, random), std::invalid_argument);
}

TEST(Random, SameSeedSameDrawsAndAlwaysBelowTheBound)
{
    SeededRandom first(42);
    SeededRandom second(42);
    // Starts at 1, where 0 is the only draw allowed. Both generators draw once per bound, which
    // keeps their sequences in step.
    for (uint32_t bound = 1; bound < 200; ++bound) {
        const uint32_t draw = first.below(bound);
        EXPECT_LT(draw, bound);
        EXPECT_EQ(draw, second.below(bound));
    }
}

}  // namespace
}  // namespace server::slots
