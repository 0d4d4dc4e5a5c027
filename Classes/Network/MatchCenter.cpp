/*
 * Starts the standings with default entries and looks the logged-in player up in either list by
 * player id.
 */
#include "Network/MatchCenter.h"

#include <algorithm>

#include "Data/DataCenter.h"

namespace {

constexpr std::size_t kTopPlaceholders = 3;
constexpr std::size_t kRangePlaceholders = 5;

// Placeholders are skipped because their valid flag is false. The first match is returned as a
// copy, so it outlives a replacement of the list.
MatchInfo findPlayer(const std::vector<MatchInfo>& entries) {
    const std::string& playerId = DataCenter::getInstance()->m_playerId;
    const auto found = std::find_if(entries.begin(), entries.end(), [&playerId](const MatchInfo& entry) {
        return entry.valid && entry.uid == playerId;
    });
    return found == entries.end() ? MatchInfo() : *found;
}

}  // namespace

MatchCenter::MatchCenter() : m_topRanks(kTopPlaceholders), m_playerRange(kRangePlaceholders) {}

MatchInfo MatchCenter::findUserTop() const { return findPlayer(m_topRanks); }

MatchInfo MatchCenter::findUserRank() const { return findPlayer(m_playerRange); }
