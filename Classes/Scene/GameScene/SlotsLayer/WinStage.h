// What plays over the machine after its reels stop, above everything on the cabinet but the
// message strip: the celebration of a big win, the level-up banner and the running total of a
// feature. The machine tells it what the spin brought and when the player presses something;
// none of it ever holds the machine back.
#pragma once

#include <cstdint>
#include <string>

#include "Scene/GameScene/SlotsLayer/WinCelebration.h"
#include "Scene/GameScene/SlotsLayer/WinTier.h"
#include "engine/scene/Node.h"

class LevelUpBanner;
class LightNumberLabel;
class RunningTotal;

class WinStage : public engine::Node {
public:
    static WinStage* create(const WinCelebration::Place& place);
    bool init(const WinCelebration::Place& place);

    // Nothing for WinTier::None. `winBox` counts along with the celebration.
    void celebrate(WinTier tier, long long amount, uint64_t seed, LightNumberLabel* winBox);
    void announceLevelUp(int level, long long reward);
    void showRunningTotal(const std::string& feature, long long total);
    // The shown running total reaches `total`; nothing when none shows.
    void updateRunningTotal(long long total);
    // A key or click reached the machine. Once the machine is unlocked the celebration makes
    // way (the machine then does what the key asks); before that the count lands on the amount.
    void onPlayerInput(bool machineUnlocked);
    // A new spin: everything of the last one goes.
    void clear();

    // The celebration playing or fading out, or null.
    WinCelebration* celebration() const;
    LevelUpBanner* banner() const;
    RunningTotal* runningTotal() const { return m_runningTotal; }

private:
    WinCelebration::Place m_place;
    RunningTotal* m_runningTotal = nullptr;  // child
    std::string m_feature;
};
