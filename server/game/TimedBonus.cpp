#include "game/TimedBonus.h"

#include <algorithm>

#include "game/Accounts.h"

namespace server {
namespace {

// Rounds up, so 1 ms left gives (1 + 999) / 1000 = 1 and 1001 ms gives 2; zero is reported only
// once the bonus is due. A due time long past is clamped to 0.
int64_t secondsLeft(int64_t dueAt, int64_t now) { return std::max<int64_t>(0, (dueAt - now + 999) / 1000); }

}  // namespace

Answer timeUntilBonus(const GameContext& context, int64_t playerId) {
    const auto account = loadAccount(context.storage.connection(), playerId);
    if (!account) {
        return refused(404, "unknown_player");
    }
    const int64_t now = context.nowMilliseconds();
    Json::Value body(Json::objectValue);
    body["seconds"] = Json::Int64(secondsLeft(account->bonusDueAt, now));
    body["server_time"] = Json::Int64(now);
    body["credits_to_award"] = Json::Int64(context.settings.bonusCredits);
    body["msg_count"] = 0;
    return accepted(std::move(body));
}

Answer collectTimedBonus(const GameContext& context, int64_t playerId) {
    Answer answer;
    context.storage.write([&](Connection& connection) {
        const auto account = lockAccount(connection, playerId) ? loadAccount(connection, playerId) : std::nullopt;
        if (!account) {
            answer = refused(404, "unknown_player");
            return;
        }
        const int64_t now = context.nowMilliseconds();
        if (now < account->bonusDueAt) {
            answer = refused(409, "not_due");
            answer.body["seconds"] = Json::Int64(secondsLeft(account->bonusDueAt, now));
            answer.body["server_time"] = Json::Int64(now);
            return;
        }
        const int64_t credits = account->credits + context.settings.bonusCredits;
        auto update = connection.prepare("UPDATE accounts SET credits = ?, bonus_due_at = ? WHERE id = ?");
        update->bindAll(credits, now + context.settings.bonusInterval * 1000, playerId);
        update->run();

        Json::Value body(Json::objectValue);
        body["newCredits"] = Json::Int64(credits);
        body["credits"] = Json::Int64(context.settings.bonusCredits);
        body["server_time"] = Json::Int64(now);
        answer = accepted(std::move(body));
    });
    if (answer.httpStatus == 200) {
        ++context.metrics->timedBonuses;
        context.metrics->timedBonusCoins += static_cast<uint64_t>(context.settings.bonusCredits);
    }
    return answer;
}

}  // namespace server
