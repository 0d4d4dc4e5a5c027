#include "MachineCatalogue.h"
#include "PaytableCaptions.h"

#include <gtest/gtest.h>

namespace assetgen {
namespace {

TEST(PaytableCaptions, SayWhatTheMachinePays)
{
    struct Case {
        const char* machine;
        int symbol;
        const char* caption;
        int pays;
    };
    const Case cases[] = {
        {"redhot", 4, "x30", 30},        // three of a kind
        {"redhot", 8, "WILD x5", 0},     // a multiplying wild
        {"money", 7, "WILD", 0},         // a wild that only stands in
        {"cherry", 3, "x9", 9},          // a piece of a three-piece picture
        {"cherry", 12, "WILD x3", 0},
        {"bomb", 5, "RESPIN", 0},        // only starts the feature
        {"diamond", 7, "x316", 316},     // a wild with a line of its own shows the line
        {"nosuchmachine", 1, "", 0},
    };
    for (const Case& test : cases) {
        const PaytableEntry entry = paytableEntry(test.machine, test.symbol);
        EXPECT_EQ(entry.caption, test.caption) << test.machine << " " << test.symbol;
        EXPECT_EQ(entry.pays, test.pays) << test.machine << " " << test.symbol;
    }
}

// No symbol of any machine stands on its board without a word beside it.
TEST(PaytableCaptions, EverySymbolOfEveryMachineHasOne)
{
    for (const MachineArt& machine : machineCatalogue()) {
        for (int id = 1; id <= machine.pictureCount(); ++id) {
            if (id == machine.blankId) continue;
            EXPECT_FALSE(paytableEntry(machine.key, id).caption.empty()) << machine.key << " " << id;
        }
    }
}

}  // namespace
}  // namespace assetgen
