/*
 * Checks addExperience against level thresholds, bonuses and unlocks, using hand-worked totals for
 * the bonuses. Experience is a running total that levelling up does not reset.
 */
#include <gtest/gtest.h>

#include "game/Levels.h"

namespace server {
namespace {

TEST(Levels, ExperienceCrossesLevelsAndPaysEachOne) {
    const struct {
        int level;
        int64_t experience;
        int64_t gained;
        int expectedLevel;
        int64_t expectedBonus;
    } cases[] = {
        {1, 0, 999, 1, 0},            // one short of 1000
        {1, 0, 1000, 2, 700},         // exactly the threshold
        {1, 0, 9999, 4, 700 + 800 + 900},  // 1000, 3000 and 6000 crossed, 10000 not
        {4, 9000, 1000, 5, 1000},
    };
    for (const auto& c : cases) {
        // Level 4 with 9000 plus 1000 reaches 10000 exactly, so it becomes level 5 and pays 1000.
        const LevelProgress progress = addExperience(c.level, c.experience, c.gained);
        EXPECT_EQ(progress.level, c.expectedLevel) << c.gained;
        EXPECT_EQ(progress.experience, c.experience + c.gained);
        EXPECT_EQ(progress.levelUpBonus, c.expectedBonus) << c.gained;
        EXPECT_EQ(progress.levelsGained, c.expectedLevel - c.level);
        // The level has to be fully caught up: the total stays below the next threshold even after
        // several levels in one gain.
        EXPECT_LT(progress.experience, levelUpXp(progress.level));
    }
}

TEST(Levels, MilestonesAnnounceBetsAndMachines) {
    EXPECT_EQ(addExperience(1, 0, 1000).unlockedBet, 50);
    EXPECT_FALSE(addExperience(1, 0, 10).unlockedBet);
    // Starting one point short of the threshold makes a gain of 1 enough to enter level 10.
    const LevelProgress toTen = addExperience(9, levelUpXp(9) - 1, 1);
    EXPECT_EQ(toTen.level, 10);
    ASSERT_TRUE(toTen.unlockedGame);
    EXPECT_FALSE(toTen.unlockedGame->empty());
}

}  // namespace
}  // namespace server
