/*
 * Turns experience into levels, coin bonuses and unlock announcements. Experience is a running
 * total that is not reset when a level is gained.
 */
#include "game/Levels.h"

#include <array>

#include "slots/MachineCatalogue.h"

namespace server {
namespace {

struct BetMilestone {
    int level;
    int64_t bet;
};

// Levels at which the lobby announces a higher bet.
constexpr std::array<BetMilestone, 6> kBetMilestones = {{{2, 50}, {3, 100}, {5, 500}, {8, 1000}, {12, 5000}, {16, 10000}}};

struct GameMilestone {
    int level;
    int machineId;
};

// Levels at which the lobby features one of the newest machines.
constexpr std::array<GameMilestone, 2> kGameMilestones = {{{10, 119}, {15, 120}}};

int64_t bonusForReaching(int level) { return 500 + 100 * static_cast<int64_t>(level); }

}  // namespace

// Level 1 ends at 1000 points, level 2 at 3000 and level 3 at 6000.
int64_t levelUpXp(int level) { return 500 * static_cast<int64_t>(level) * (level + 1); }

LevelProgress addExperience(int level, int64_t experience, int64_t gained) {
    LevelProgress progress;
    progress.level = level;
    progress.experience = experience + gained;
    // One gain can pass several levels. At level 1 with 900 points, a gain of 2200 makes 3100:
    // level 2 adds 700 coins, level 3 adds 800, and the loop stops below 6000.
    while (progress.experience >= levelUpXp(progress.level)) {
        ++progress.level;
        ++progress.levelsGained;
        progress.levelUpBonus += bonusForReaching(progress.level);
        for (const BetMilestone& milestone : kBetMilestones) {
            if (milestone.level == progress.level) {
                // A later level overwrites an earlier one, so passing levels 2 and 3 together
                // reports 100, not 50.
                progress.unlockedBet = milestone.bet;
            }
        }
        for (const GameMilestone& milestone : kGameMilestones) {
            if (milestone.level == progress.level) {
                if (const auto* machine = slots::findMachine(milestone.machineId)) {
                    progress.unlockedGame = std::string(machine->name);
                }
            }
        }
    }
    return progress;
}

}  // namespace server
