// Records of other players and their wins, as the winner ticker and the tournament show them.
#pragma once

#include <cstdint>
#include <string>

struct ParticipantInfo {
    // Filled from an answer.
    bool valid = false;
    int level = 0;
    std::string playerId;
    std::string avatar;
    int device = 0;
    std::string name;
    int64_t credit = 0;
};

struct WinInfo {
    bool valid = false;
    std::string uid;
    int64_t win = 0;
    int bet = 0;
};

// What the ticker shows: one win of another player.
struct NotificationInfo {
    bool valid = false;
    ParticipantInfo player;
    // The ticker shows each win once.
    int lastWinId = 0;
    WinInfo lastWin;
};
