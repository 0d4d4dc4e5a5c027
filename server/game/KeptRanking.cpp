/*
 * Keeps a tour's entries in two structures that must change together: m_entries holds each
 * player's figures and m_order sorts the same players by win. Nothing here locks, so threads
 * sharing a ranking need the mutex beside it in SharedRanking.
 */
#include "game/KeptRanking.h"

#include "game/TourStamp.h"

namespace server {

void KeptRanking::refresh(Connection& connection, int64_t tourId) {
    if (tourId != m_tourId) {
        *this = KeptRanking();
        m_tourId = tourId;
    }
    // The floor is taken before the rows, in the same snapshot: whatever commits later carries a
    // stamp at or above it and is read next time.
    const int64_t floor = changeFloor(connection, tourId);
    auto changed = connection.prepare(
        "SELECT player_id, win, bets, bonus FROM tour_entries WHERE tour_id = ? AND changed >= ?");
    // Rows at the old floor may come a second time, which does no harm since apply replaces an
    // entry.
    changed->bindAll(tourId, m_changedFloor);
    while (changed->step()) {
        apply(changed->integer(0), Entry{changed->integer(1), changed->integer(2), changed->integer(3)});
    }
    m_changedFloor = floor;
}

void KeptRanking::apply(int64_t playerId, const Entry& entry) {
    const auto [it, added] = m_entries.try_emplace(playerId, entry);
    if (!added) {
        // The old key contains the old win, so it must be erased before the entry is overwritten.
        m_order.erase(Key{it->second.win, playerId});
        m_bets -= it->second.bets;
        it->second = entry;
    }
    m_order.insert(Key{entry.win, playerId});
    m_bets += entry.bets;
}

std::optional<int64_t> KeptRanking::placeOf(int64_t playerId) const {
    const auto it = m_entries.find(playerId);
    if (it == m_entries.end()) {
        return std::nullopt;
    }
    // order_of_key counts the keys ranked before this one, so the best player gets 0 + 1.
    return static_cast<int64_t>(m_order.order_of_key(Key{it->second.win, playerId})) + 1;
}

std::vector<RankedEntry> KeptRanking::slice(int64_t offset, int64_t count) const {
    std::vector<RankedEntry> entries;
    for (auto it = m_order.find_by_order(static_cast<size_t>(offset)); it != m_order.end() && count > 0;
         ++it, --count) {
        const Entry& entry = m_entries.at(it->second);
        entries.push_back({it->second, entry.win, entry.bonus});
    }
    return entries;
}

}  // namespace server
