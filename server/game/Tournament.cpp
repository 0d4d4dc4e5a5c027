#include "game/Tournament.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "game/Accounts.h"
#include "game/KeptRanking.h"
#include "game/TourStamp.h"

namespace server {
namespace {

// Odd, so that a player away from both ends of the ranking has two neighbours on each side.
constexpr int kRangeSize = 5;

// The end times, computed from the settings at opening, and the pool base are stored with the
// tour, so later settings do not alter a tour already open.
Tour openTour(Connection& connection, const Settings& settings, int64_t id, int64_t startAt) {
    const Tour tour{id, startAt, startAt + settings.tourLength, startAt + settings.tourLength + settings.tourFrozen,
                    settings.tourPool, false};
    auto insert = connection.prepare(
        "INSERT INTO tours(id, start_at, end_at, frozen_end_at, pool_base) VALUES(?, ?, ?, ?, ?)");
    insert->bindAll(tour.id, tour.startAt, tour.endAt, tour.frozenEndAt, tour.poolBase);
    insert->run();
    return tour;
}

// The base plus a share of all bets, rounded down by the integer division. COALESCE turns the NULL
// sum of a tour without entries into 0.
int64_t prizePool(Connection& connection, const Tour& tour) {
    auto query = connection.prepare("SELECT COALESCE(SUM(bets), 0) FROM tour_entries WHERE tour_id = ?");
    query->bindAll(tour.id);
    query->stepRow();
    return tour.poolBase + query->integer(0) / kPoolShareDivisor;
}

// The top three straight from the entries, inside the write that settles the tour.
std::vector<RankedEntry> leaders(Connection& connection, int64_t tourId) {
    // Equal wins go to the lower player id, which keeps the order of prizes definite.
    auto query = connection.prepare(
        "SELECT player_id, win, bonus FROM tour_entries WHERE tour_id = ? ORDER BY win DESC, player_id LIMIT 3");
    query->bindAll(tourId);
    std::vector<RankedEntry> rows;
    while (query->step()) {
        rows.push_back({query->integer(0), query->integer(1), query->integer(2)});
    }
    return rows;
}

// A lock in the lock table rather than on the tour's row: a row lock shared by every spin is a
// write of that row each time (a new list of its holders), one hot row for all players.
}  // namespace

void lockTour(Connection& connection, int64_t tourId, bool shared) {
    if (connection.dialect() != Dialect::postgres) {
        return;
    }
    auto lock = connection.prepare(shared ? "SELECT pg_advisory_xact_lock_shared(?::integer, ?::integer)::text"
                                          : "SELECT pg_advisory_xact_lock(?::integer, ?::integer)::text");
    lock->bindAll(kTourLockSpace, tourId);
    lock->stepRow();
}

namespace {

// Locks the tour, so that of several servers sharing the database one settles it; false when
// another one did meanwhile.
bool lockUnsettledTour(Connection& connection, int64_t tourId) {
    lockTour(connection, tourId, false);
    auto query = connection.prepare("SELECT settled FROM tours WHERE id = ? FOR UPDATE");
    query->bindAll(tourId);
    return query->step() && query->integer(0) == 0;
}

// Expects the caller to hold the tour's row lock and to have found it unsettled, since running it
// twice would pay twice. Prizes, entries and the settled mark change in the same write.
void settleTour(Connection& connection, const Tour& tour) {
    const int64_t pool = prizePool(connection, tour);
    // The prize changes the entry too, so it needs a stamp for the kept ranking to pick up the
    // bonus.
    const int64_t stamp = changeStamp(connection, tour.id);
    const std::vector<RankedEntry> top = leaders(connection, tour.id);
    // With fewer than three entries the shares of the empty places are not paid out.
    for (size_t place = 0; place < top.size(); ++place) {
        // Multiplied before dividing, to lose less than one credit: a pool of 1001 at a share of
        // 50 pays 500.
        const int64_t prize = pool * kPrizeShares[place] / 100;
        // The account before its entry, in the order a spin takes them.
        {
            auto account = connection.prepare("UPDATE accounts SET credits = credits + ? WHERE id = ?");
            account->bindAll(prize, top[place].playerId);
            account->run();
        }
        auto entry = connection.prepare(
            "UPDATE tour_entries SET bonus = ?, changed = ? WHERE tour_id = ? AND player_id = ?");
        entry->bindAll(prize, stamp, tour.id, top[place].playerId);
        entry->run();
    }
    auto mark = connection.prepare("UPDATE tours SET settled = 1 WHERE id = ?");
    mark->bindAll(tour.id);
    mark->run();
}

Json::Value entryJson(Connection& connection, const RankedEntry& standing) {
    Json::Value entry(Json::objectValue);
    entry["uid"] = std::to_string(standing.playerId);
    entry["win"] = Json::Int64(standing.win);
    entry["bonus"] = Json::Int64(standing.bonus);
    entry["player_info"] = participantInfo(loadReferencedAccount(connection, standing.playerId));
    return entry;
}

}  // namespace

// Take a tour ending at 1000 and frozen until 1100. At 1000 it is due while unsettled; once
// settled it is not due again until 1100, when the next tour has to open. Having no tour at all
// counts as due.
bool isTourDue(const std::optional<Tour>& tour, int64_t nowSeconds) {
    return !tour || (!tour->settled && nowSeconds >= tour->endAt) || nowSeconds >= tour->frozenEndAt;
}

namespace {

// Reads columns by position, so both queries below must select them in this order.
std::optional<Tour> readTour(Statement& query) {
    if (!query.step()) {
        return std::nullopt;
    }
    return Tour{query.integer(0), query.integer(1), query.integer(2),
                query.integer(3), query.integer(4), query.integer(5) != 0};
}

}  // namespace

std::optional<Tour> latestTour(Connection& connection) {
    const Query query = connection.prepare(
        "SELECT id, start_at, end_at, frozen_end_at, pool_base, settled FROM tours ORDER BY id DESC LIMIT 1");
    return readTour(*query.operator->());
}

// Reads the latest tour again inside the write, because another request may have rolled it since
// the caller looked.
Tour rollTournament(Connection& connection, const Settings& settings, int64_t nowSeconds) {
    std::optional<Tour> tour = latestTour(connection);
    if (!tour) {
        return openTour(connection, settings, 1, nowSeconds);
    }
    // The cheap tests come first, so the row is locked only when there is something to settle.
    if (!tour->settled && nowSeconds >= tour->endAt && lockUnsettledTour(connection, tour->id)) {
        settleTour(connection, *tour);
    }
    // Past its end the tour is settled at this point, either just above or by the server that won
    // the lock, so the copy read earlier is brought up to date.
    tour->settled = tour->settled || nowSeconds >= tour->endAt;
    // A late call can settle and open in one go. The new tour starts now and not at the old frozen
    // end, so a quiet period leaves no empty tours behind.
    if (nowSeconds >= tour->frozenEndAt) {
        return openTour(connection, settings, tour->id + 1, nowSeconds);
    }
    return *tour;
}

// Must not be called from a write that holds an account, since settling locks the tour and then
// updates accounts.
Tour currentTour(const GameContext& context, int64_t nowSeconds) {
    std::optional<Tour> tour = latestTour(context.storage.connection());
    if (isTourDue(tour, nowSeconds)) {
        context.storage.write(
            [&](Connection& connection) { tour = rollTournament(connection, context.settings, nowSeconds); });
    }
    // Holds a value in either case: a missing tour counts as due, and rolling returns one.
    return *tour;
}

int64_t recordTournamentSpin(Connection& connection, const Tour& tour, int64_t nowSeconds, int64_t playerId,
                             int64_t bet, int64_t win, std::optional<int64_t> storedWin) {
    if (!tour.isRunning(nowSeconds) || tour.settled) {
        return 0;
    }
    // On PostgreSQL the stamp is the transaction's id, written in the same statement: no round
    // trip of its own, and none to wait for since nothing is read back.
    const bool postgres = connection.dialect() == Dialect::postgres;
    if (storedWin) {
        auto update = connection.prepare(
            postgres ? "UPDATE tour_entries SET win = win + ?, bets = bets + ?, changed = pg_current_xact_id()::text::bigint "
                       "WHERE tour_id = ? AND player_id = ?"
                     : "UPDATE tour_entries SET win = win + ?, bets = bets + ?, changed = ? WHERE tour_id = ? AND "
                       "player_id = ?");
        if (postgres) {
            update->bindAll(win, bet, tour.id, playerId);
        } else {
            update->bindAll(win, bet, changeStamp(connection, tour.id), tour.id, playerId);
        }
        update->run();
        return *storedWin + win;
    }
    auto insert = connection.prepare(
        postgres ? "INSERT INTO tour_entries(tour_id, player_id, win, bets, changed) "
                   "VALUES(?, ?, ?, ?, pg_current_xact_id()::text::bigint)"
                 : "INSERT INTO tour_entries(tour_id, player_id, win, bets, changed) VALUES(?, ?, ?, ?, ?)");
    if (postgres) {
        insert->bindAll(tour.id, playerId, win, bet);
    } else {
        insert->bindAll(tour.id, playerId, win, bet, changeStamp(connection, tour.id));
    }
    insert->run();
    return win;
}

namespace {

Answer standingsAnswer(Connection& connection, const KeptRanking& ranking, const Tour& tour, int64_t now,
                       int64_t playerId) {
    // One clock value serves the whole answer, so the prizes, the status and the reported time
    // agree.
    const bool running = tour.isRunning(now);
    // The same formula as prizePool, but with the bets summed by the ranking, which spares a query
    // over the entries.
    const int64_t pool = tour.poolBase + ranking.bets() / kPoolShareDivisor;
    const int64_t players = ranking.players();

    Json::Value body(Json::objectValue);
    Json::Value top(Json::arrayValue);
    const std::vector<RankedEntry> leaders = ranking.slice(0, 3);
    for (size_t place = 0; place < leaders.size(); ++place) {
        RankedEntry leader = leaders[place];
        // While the tour runs, the leaders see what they would win now.
        if (running) {
            leader.bonus = pool * kPrizeShares[place] / 100;
        }
        top.append(entryJson(connection, leader));
    }
    body["top_ranks"] = std::move(top);

    const std::optional<int64_t> place = ranking.placeOf(playerId);
    const int64_t lastStart = std::max<int64_t>(0, players - kRangeSize);
    // Centres the range on the player and keeps it inside the ranking. With 12 players lastStart
    // is 7: place 6 gives offset 3 and ranks 4 to 8, place 1 gives -2, clamped to 0, and place 12
    // gives 9, clamped to 7. A player without a place sees the last five.
    const int64_t offset = place ? std::clamp<int64_t>(*place - 1 - kRangeSize / 2, 0, lastStart) : lastStart;
    Json::Value range(Json::arrayValue);
    int64_t rank = offset;
    for (const RankedEntry& standing : ranking.slice(offset, kRangeSize)) {
        Json::Value entry = entryJson(connection, standing);
        // The offset counts from zero and ranks from one, hence the increment before use.
        entry["rank"] = Json::Int64(++rank);
        range.append(std::move(entry));
    }
    body["player_range"] = std::move(range);

    body["jackpot"] = Json::Int64(pool);
    body["end_time"] = Json::Int64(tour.endAt);
    body["frozen_end_time"] = Json::Int64(tour.frozenEndAt);
    body["current_time"] = Json::Int64(now);
    body["total_players"] = Json::Int64(players);
    body["match_status"] = running ? "MATCHING" : "FROZEN";
    body["current_tour_id"] = Json::Int64(tour.id);
    return accepted(std::move(body));
}

}  // namespace

Answer rankInfo(const GameContext& context, int64_t playerId) {
    if (!loadAccount(context.storage.connection(), playerId)) {
        return refused(404, "unknown_player");
    }
    return standingsOf(context, playerId);
}

Answer currentStandings(const GameContext& context) { return standingsOf(context, 0); }

Answer standingsOf(const GameContext& context, int64_t playerId) {
    const int64_t now = context.nowSeconds();
    // Only a tour that is due to be paid or followed takes a write; asking is otherwise a read.
    const Tour tour = currentTour(context, now);
    Answer answer;
    SharedRanking& shared = *context.ranking;
    context.storage.read([&](Connection& connection) {
        const std::lock_guard lock(shared.mutex);
        shared.ranking.refresh(connection, tour.id);
        answer = standingsAnswer(connection, shared.ranking, tour, now, playerId);
    });
    return answer;
}

}  // namespace server
