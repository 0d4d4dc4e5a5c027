#include "LineEvaluation.h"

#include <gtest/gtest.h>

namespace server::slots {
namespace {

struct LineCase {
    int machineId;
    MiddleRow row;
    int pays;
    int element;
    std::array<bool, kReels> chosen;
};

const LineCase kLineCases[] = {
    {113, {4, 4, 4}, 250, 4, {true, true, true}},
    {113, {1, 2, 3}, 2, 1, {true, true, true}},     // any three symbols
    {113, {1, 7, 1}, 0, 0, {}},                     // a blank breaks the line
    {118, {1, 7, 7}, 1, 1, {true, false, false}},   // a cherry on reel 1 pays alone
    {118, {1, 1, 7}, 2, 1, {true, true, false}},
    {118, {1, 1, 1}, 6, 1, {true, true, true}},
    {111, {1, 2, 7}, 1, 1, {true, false, false}},
    {111, {2, 2, 7}, 0, 0, {}},
    {102, {4, 8, 4}, 150, 4, {true, true, true}},   // wild x5 on reel 2
    {102, {4, 6, 3}, 2, 1, {true, true, true}},     // the mixed line, doubled by the wild
    {101, {7, 7, 7}, 316, 7, {true, true, true}},   // the wilds' own line is not multiplied
    {101, {6, 7, 7}, 320, 6, {true, true, true}},   // two doubling wilds
    {104, {6, 6, 6}, 253, 6, {true, true, true}},   // wilds alone pay only their own line
    {104, {6, 5, 6}, 324, 5, {true, true, true}},   // two tripling wilds
    {105, {2, 3, 1}, 9, 2, {true, true, true}},
    {105, {2, 3, 12}, 27, 2, {true, true, true}},   // reel 3 wild x3
    {105, {2, 6, 7}, 1, 2, {true, true, true}},     // pieces of different pictures
    {105, {10, 10, 13}, 0, 0, {}},
    {109, {9, 6, 9}, 17, 9, {true, true, true}},    // 9 pays only with a wheel between
    {114, {5, 8, 5}, 244, 5, {true, true, true}},
    {120, {6, 6, 6}, 169, 6, {true, true, true}},
    {120, {3, 6, 3}, 24, 3, {true, true, true}},
    {108, {3, 3, 1}, 1, 3, {true, true, false}},   // a pair on the first two reels
    {108, {2, 5, 5}, 1, 5, {false, true, true}},   // or on the last two
    {108, {8, 1, 2}, 1, 8, {true, false, false}},
    {108, {8, 8, 1}, 5, 8, {true, true, false}},
    {108, {1, 2, 1}, 0, 0, {}},
};

TEST(LineEvaluation, PaysTheBestRuleOfTheMiddleRow)
{
    for (const LineCase& test : kLineCases) {
        SCOPED_TRACE(::testing::Message() << test.machineId << " [" << test.row[0] << ", " << test.row[1] << ", "
                                          << test.row[2] << "]");
        const LineWin win = evaluateLine(machineById(test.machineId).definition(), test.row);
        EXPECT_EQ(win.pays, test.pays);
        EXPECT_EQ(win.element, test.element);
        EXPECT_EQ(win.chosen, test.chosen);
    }
}

}  // namespace
}  // namespace server::slots
