// The last tournament standings, kept for every screen that shows them.
#pragma once

#include <cstdint>
#include <vector>

#include "Data/Singleton.h"
#include "Network/MatchInfo.h"
#include "engine/base/Ref.h"

class MatchCenter : public engine::Ref, public Singleton<MatchCenter> {
public:
    enum MatchStatus { kMatching = 0, kFrozen = 1, kOther = 2 };

    MatchCenter();

    // The player's own entry among the leaders, or a default entry.
    MatchInfo findUserTop() const;
    // The player's own entry in the range around the player, or a default entry.
    MatchInfo findUserRank() const;
    // Whether any answer has arrived: the device clock is never 0 once one was decoded.
    bool hasStandings() const { return m_receivedTime != 0; }

    // Placeholders until the first answer replaces the lists whole.
    std::vector<MatchInfo> m_topRanks;
    std::vector<MatchInfo> m_playerRange;
    int64_t m_jackpot = 0;
    // Server clock.
    int64_t m_endTime = 0;
    int64_t m_currentTime = 0;
    int64_t m_frozenEndTime = 0;
    // Device clock, milliseconds, when the answer was decoded.
    int64_t m_receivedTime = 0;
    int m_totalPlayers = 0;
    int m_matchStatus = kOther;
    int64_t m_currentTourId = -1;
};
