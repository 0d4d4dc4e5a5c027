// The ranking of one tour kept in memory and brought up to date from the entries changed since
// the last look, so that a place, a slice or the totals cost the same at 40,000 players as at 10.
#pragma once

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "storage/Database.h"

namespace server {

struct RankedEntry {
    int64_t playerId = 0;
    int64_t win = 0;
    int64_t bonus = 0;
};

class KeptRanking {
public:
    // Brings the ranking up to tour `tourId` as the open transaction sees it: from nothing when
    // the tour is another than last time, else from the entries changed since the last refresh.
    void refresh(Connection& connection, int64_t tourId);

    int64_t players() const { return static_cast<int64_t>(m_entries.size()); }
    int64_t bets() const { return m_bets; }
    // 1-based; nothing for a player without an entry.
    std::optional<int64_t> placeOf(int64_t playerId) const;
    // Up to `count` entries from 0-based place `offset` on, best first.
    std::vector<RankedEntry> slice(int64_t offset, int64_t count) const;

private:
    // Higher win first; between equal wins the older account (lower id).
    using Key = std::pair<int64_t, int64_t>;  // win, player id
    struct Order {
        bool operator()(const Key& a, const Key& b) const {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        }
    };
    struct Entry {
        int64_t win;
        int64_t bets;
        int64_t bonus;
    };
    using Tree = __gnu_pbds::tree<Key, __gnu_pbds::null_type, Order, __gnu_pbds::rb_tree_tag,
                                  __gnu_pbds::tree_order_statistics_node_update>;

    void apply(int64_t playerId, const Entry& entry);

    int64_t m_tourId = 0;
    int64_t m_changedFloor = 0;  // entries changed at or above this stamp are read again
    Tree m_order;
    std::unordered_map<int64_t, Entry> m_entries;
    int64_t m_bets = 0;
};

// One kept ranking for all the threads that answer standings.
struct SharedRanking {
    std::mutex mutex;
    KeptRanking ranking;
};

}  // namespace server
