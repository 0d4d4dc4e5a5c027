// Experience and levels: every coin bet is one point of experience.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace server {

// The experience at which a player of `level` reaches the next one.
int64_t levelUpXp(int level);

struct LevelProgress {
    int level = 1;
    int64_t experience = 0;
    int levelsGained = 0;
    int64_t levelUpBonus = 0;          // coins for every level gained
    std::optional<int64_t> unlockedBet;       // the highest bet that a gained level introduced
    std::optional<std::string> unlockedGame;  // the name of a machine that a gained level features
};

LevelProgress addExperience(int level, int64_t experience, int64_t gained);

}  // namespace server
