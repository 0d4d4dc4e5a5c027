// The short banner of a level-up over the lower edge of the reels: the new level and what it
// brought. It pops in, stays a moment and fades away by itself; it never takes a key.
#pragma once

#include <string>

#include "engine/scene/Node.h"

class LevelUpBanner : public engine::Node {
public:
    static constexpr const char* kFont = "fonts/Bebas_Neue.ttf";
    static constexpr float kShowSeconds = 2.6f;
    static constexpr float kFadeSeconds = 0.3f;

    static LevelUpBanner* create(int level, long long reward);
    bool init(int level, long long reward);

    static std::string levelText(int level);
    static std::string rewardText(long long reward);
};
