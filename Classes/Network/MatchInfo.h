// One entry of a tournament ranking.
#pragma once

#include <cstdint>
#include <string>

#include "Network/NotificationInfo.h"

struct MatchInfo {
    bool valid = false;
    int64_t bonus = 0;
    // The tournament winnings.
    int64_t win = 0;
    std::string uid;
    // Only entries around the player carry a rank.
    int rank = 0;
    // Invalid when the entry has no player data.
    ParticipantInfo participant;
};
