/*
 * Stores big wins and serves the newest one to polling clients. recordBigWin adds a row and trims
 * the table behind it, and lastWin reads the row with the highest id, so the order of ids decides
 * what counts as newest.
 */
#include "game/WinFeed.h"

#include "game/Accounts.h"

namespace server {

void recordBigWin(Connection& connection, int64_t playerId, int machineId, int64_t bet, int64_t win,
                  int64_t nowMilliseconds) {
    int64_t id = 0;
    {
        // RETURNING makes the insert yield a row, so it is stepped like a query to learn the new
        // id.
        auto insert = connection.prepare(
            "INSERT INTO wins(player_id, machine_id, bet, win, at) VALUES(?, ?, ?, ?, ?) RETURNING id");
        insert->bindAll(playerId, machineId, bet, win, nowMilliseconds);
        insert->stepRow();
        id = insert->integer(0);
    }
    auto prune = connection.prepare("DELETE FROM wins WHERE id <= ?");
    // With a new id of 1500 this deletes ids up to 500 and keeps 501 to 1500; up to id 1000 the
    // bound is zero or less.
    prune->bindAll(id - kFeedLength);
    prune->run();
}

Answer lastWin(const GameContext& context) {
    Connection& connection = context.storage.connection();
    Json::Value body(Json::objectValue);
    body["cd_time"] = context.settings.feedInterval;
    body["last_win_id"] = 0;

    int64_t playerId = 0;
    {
        auto query = connection.prepare("SELECT id, player_id, bet, win FROM wins ORDER BY id DESC LIMIT 1");
        // With no win stored yet, the answer keeps last_win_id 0 and has neither last_win nor
        // player_info.
        if (!query->step()) {
            return accepted(std::move(body));
        }
        body["last_win_id"] = Json::Int64(query->integer(0));
        playerId = query->integer(1);
        Json::Value win(Json::objectValue);
        win["uid"] = std::to_string(playerId);
        win["bet"] = Json::Int64(query->integer(2));
        win["win"] = Json::Int64(query->integer(3));
        body["last_win"] = win;
    }
    body["player_info"] = participantInfo(loadReferencedAccount(connection, playerId));
    return accepted(std::move(body));
}

}  // namespace server
