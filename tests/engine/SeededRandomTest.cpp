// The seeded generator: the published SplitMix64 sequence, so effects replay alike everywhere,
// and its float draws inside their ranges.
#include <gtest/gtest.h>

#include "engine/base/SeededRandom.h"

TEST(SeededRandomTest, SeedZeroGivesThePublishedSequence) {
    engine::SeededRandom random(0);
    EXPECT_EQ(random.next(), 0xe220a8397b1dcdafULL);
    EXPECT_EQ(random.next(), 0x6e789e6aa1b965f4ULL);
    EXPECT_EQ(random.next(), 0x06c45d188009454fULL);
}

TEST(SeededRandomTest, DrawsStayInTheirRangesAndOneSeedRepeatsItself) {
    engine::SeededRandom random(99);
    engine::SeededRandom again(99);
    float lowest = 1;
    float highest = 0;
    for (int i = 0; i < 10000; ++i) {
        const float unit = random.unit();
        EXPECT_EQ(unit, again.unit());
        ASSERT_GE(unit, 0.0f);
        ASSERT_LT(unit, 1.0f);
        lowest = std::min(lowest, unit);
        highest = std::max(highest, unit);
        const float around = random.around(10, 2);
        EXPECT_EQ(around, again.around(10, 2));
        ASSERT_GE(around, 8.0f);
        ASSERT_LT(around, 12.0f);
    }
    EXPECT_LT(lowest, 0.01f) << "the draws cover the range";
    EXPECT_GT(highest, 0.99f);
}
