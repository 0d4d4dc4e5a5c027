#include "game/Spins.h"

#include <optional>
#include <utility>

#include "game/Accounts.h"
#include "game/Catalog.h"
#include "game/Levels.h"
#include "game/SpinStart.h"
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

// A bot's spin carries no token; a player's is checked inside the same transaction, so a log-in
// that replaces the token takes effect for every spin after it.
Answer spin(const GameContext& context, const SpinRequest& request, const std::string_view* token) {
    if (!slots::isKnownMachine(request.machineId)) {
        return refused(404, "unknown_machine");
    }
    if (!isAllowedBet(request.bet)) {
        return refused(400, "invalid_bet");
    }
    // The reels are decided and the answer is built outside the write, which holds only the
    // account's arithmetic.
    // Bots draw on their own thread, so a seeded player's reels do not depend on when they play.
    slots::SpinOutcome outcome = token ? context.spinDraws->spin(request.machineId, request.bet)
                                       : slots::spin(request.machineId, request.bet, threadRandom());

    const std::string digest = token ? tokenDigest(*token) : std::string();
    std::optional<Answer> refusal;
    LevelProgress progress;
    int64_t credits = 0;
    int64_t tournamentWin = 0;
    // The spin reads the tour inside its own write. A tour that is due is rolled in a write of its
    // own, so that no write holds an account while it waits for the tour, and the spin tried once
    // more; should the tour fall due again in between, the spin counts in none.
    bool rolled = false;
    while (true) {
        bool tourDue = false;
        // Every refusal comes before the first change, so the spin needs no savepoint of its own.
        context.storage.writeWithoutSavepoint([&](Connection& connection) {
            const int64_t nowMs = context.nowMilliseconds();
            const SpinStart start = startSpin(connection, request.playerId);
            tourDue = !rolled && isTourDue(start.tour, nowMs / 1000);
            if (tourDue) {
                return;
            }
            const std::optional<SpinFigures>& account = start.account;
            // An unknown player with a token is told the same as a wrong token.
            if (!account) {
                refusal = token ? refused(403, "invalid_token") : refused(404, "unknown_player");
                return;
            }
            if (token && !isSameDigest(account->tokenHash, digest)) {
                refusal = refused(403, "invalid_token");
                return;
            }
            if (account->credits < request.bet) {
                refusal = refused(409, "insufficient_credits");
                return;
            }
            progress = addExperience(account->level, account->experience, request.bet);
            credits = account->credits - request.bet + outcome.totalWin + progress.levelUpBonus;
            {
                auto update = connection.prepare(
                    "UPDATE accounts SET credits = ?, level = ?, experience = ?, total_spins = total_spins + 1 WHERE id "
                    "= ?");
                update->bindAll(credits, progress.level, progress.experience, request.playerId);
                update->run();
            }
            if (start.tour) {
                tournamentWin = recordTournamentSpin(connection, *start.tour, nowMs / 1000, request.playerId,
                                                     request.bet, outcome.totalWin, account->tourWin);
            }
            if (isFeedWorthy(outcome.totalWin, request.bet)) {
                recordBigWin(connection, request.playerId, request.machineId, request.bet, outcome.totalWin, nowMs);
            }
        });
        if (!tourDue) {
            break;
        }
        currentTour(context, context.nowSeconds());
        rolled = true;
    }
    if (refusal) {
        return *refusal;
    }
    context.metrics->recordSpin(request.machineId, request.playerId, request.bet, outcome.totalWin,
                                context.nowSeconds());

    Json::Value result(Json::objectValue);
    slots::writeSpinResult(std::move(outcome), result);
    result["account"] = accountJson(credits, progress, tournamentWin);
    result["bet"] = Json::Int64(request.bet);
    if (progress.unlockedBet || progress.unlockedGame) {
        result["level_up_unlock"] = unlockJson(progress);
    }
    Json::Value body(Json::objectValue);
    body["result"] = std::move(result);
    return accepted(std::move(body));
}

}  // namespace

Answer playSpin(const GameContext& context, const SpinRequest& request) { return spin(context, request, nullptr); }

Answer playSpin(const GameContext& context, const SpinRequest& request, std::string_view token) {
    return spin(context, request, &token);
}

}  // namespace server
