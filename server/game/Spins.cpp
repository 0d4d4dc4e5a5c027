#include "game/Spins.h"

#include "game/Accounts.h"
#include "game/Catalog.h"
#include "game/Levels.h"
#include "game/ThreadRandom.h"
#include "game/Tournament.h"
#include "game/WinFeed.h"
#include "slots/SpinEngine.h"

namespace server {
namespace {

Json::Value accountJson(int64_t credits, const LevelProgress& progress, int64_t tournamentWin) {
    Json::Value account(Json::objectValue);
    account["credits"] = Json::Int64(credits);
    account["is_level_up"] = progress.levelsGained > 0;
    account["level_up_bonus"] = Json::Int64(progress.levelUpBonus);
    account["level"] = progress.level;
    account["exp"] = Json::Int64(progress.experience);
    account["level_up_xp"] = Json::Int64(levelUpXp(progress.level));
    account["tournament_win"] = Json::Int64(tournamentWin);
    return account;
}

Json::Value unlockJson(const LevelProgress& progress) {
    Json::Value unlock(Json::objectValue);
    if (progress.unlockedBet) {
        unlock["unlock_bet"] = Json::Int64(*progress.unlockedBet);
    }
    if (progress.unlockedGame) {
        unlock["unlock_game"]["name"] = *progress.unlockedGame;
    }
    return unlock;
}

}  // namespace

Answer playSpin(const GameContext& context, const SpinRequest& request) {
    if (!slots::isKnownMachine(request.machineId)) {
        return refused(404, "unknown_machine");
    }
    if (!isAllowedBet(request.bet)) {
        return refused(400, "invalid_bet");
    }
    // The reels are decided before the transaction, so the write lock is held only for the
    // account's arithmetic.
    const slots::SpinOutcome outcome = slots::spin(request.machineId, request.bet, threadRandom());

    WriteTransaction transaction(context.storage);
    Connection& connection = transaction.connection();
    const auto account = loadAccount(connection, request.playerId);
    if (!account) {
        return refused(404, "unknown_player");
    }
    if (account->credits < request.bet) {
        return refused(409, "insufficient_credits");
    }
    const LevelProgress progress = addExperience(account->level, account->experience, request.bet);
    const int64_t credits = account->credits - request.bet + outcome.totalWin + progress.levelUpBonus;
    {
        auto update = connection.prepare(
            "UPDATE accounts SET credits = ?, level = ?, experience = ?, total_spins = total_spins + 1 WHERE id = ?");
        update->bindAll(credits, progress.level, progress.experience, request.playerId);
        update->run();
    }
    const int64_t nowMs = context.nowMilliseconds();
    const Tour tour = rollTournament(connection, context.settings, nowMs / 1000);
    const int64_t tournamentWin =
        recordTournamentSpin(connection, tour, nowMs / 1000, request.playerId, request.bet, outcome.totalWin);
    if (isFeedWorthy(outcome.totalWin, request.bet)) {
        recordBigWin(connection, request.playerId, request.machineId, request.bet, outcome.totalWin, nowMs);
    }
    transaction.commit();

    Json::Value result(Json::objectValue);
    slots::writeSpinResult(outcome, result);
    result["account"] = accountJson(credits, progress, tournamentWin);
    result["bet"] = Json::Int64(request.bet);
    if (progress.unlockedBet || progress.unlockedGame) {
        result["level_up_unlock"] = unlockJson(progress);
    }
    Json::Value body(Json::objectValue);
    body["result"] = std::move(result);
    return accepted(std::move(body));
}

Answer playSpin(const GameContext& context, const SpinRequest& request, std::string_view token) {
    if (!isTokenValid(context.storage.connection(), request.playerId, token)) {
        return refused(403, "invalid_token");
    }
    return playSpin(context, request);
}

}  // namespace server
