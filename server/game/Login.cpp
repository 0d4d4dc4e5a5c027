#include "game/Login.h"

#include "core/Crypto.h"
#include "game/Accounts.h"
#include "game/Catalog.h"
#include "game/DailyBonus.h"
#include "game/Levels.h"

namespace server {
namespace {

Json::Value appVersions(const Settings& settings) {
    Json::Value app(Json::objectValue);
    app["version_available"] = settings.versionAvailable;
    app["version_must_last"] = settings.versionMustLast;
    app["update_url"] = settings.updateUrl;
    return app;
}

Json::Value clientConfig(const Settings& settings) {
    Json::Value config(Json::objectValue);
    config["applovin_interval"] = settings.applovinInterval;
    config["show_tapjoy"] = 0;
    config["invite_bonus"] = 0;
    return config;
}

// The position in the array carries the lobby order, and a machine without a badge is sent with an
// empty flag.
Json::Value lobby() {
    Json::Value order(Json::arrayValue);
    for (const LobbyEntry& entry : lobbyOrder()) {
        Json::Value item(Json::objectValue);
        item["slot_id"] = entry.machineId;
        item["flag"] = std::string(entry.badge);
        order.append(item);
    }
    return order;
}

Json::Value offerWallProviders() {
    struct Provider {
        const char* id;
        int rate;
        int click;
        int active;
    };
    static constexpr Provider kProviders[] = {
        {"TAPJOY", 0, 0, 0}, {"SSA", 0, 0, 0}, {"FYBER", 0, 0, 0}, {"PAPAYA", 0, 0, 0}};
    Json::Value frees(Json::arrayValue);
    for (const Provider& p : kProviders) {
        Json::Value item(Json::objectValue);
        item["id"] = p.id;
        item["rate"] = p.rate;
        item["click"] = p.click;
        item["active"] = p.active;
        item["show_offer_wall"] = false;
        frees.append(item);
    }
    return frees;
}

// Invitations are not run by this service; the code is the player's id in base 36.
std::string inviteCode(int64_t id) {
    std::string code;
    // Digits come out lowest first, so each goes in at the front: 46 gives "a", then "1", making
    // "1a". The loop body runs at least once, so 0 yields "0". The id must not be negative, as the
    // remainder is used as an index.
    do {
        code.insert(code.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[id % 36]);
        id /= 36;
    } while (id > 0);
    return code;
}

Json::Value loginAnswer(const GameContext& context, const Account& account, const std::string& token,
                        const std::optional<DailyOffer>& offer) {
    Json::Value body(Json::objectValue);
    body["playerId"] = Json::Int64(account.id);
    body["token"] = token;
    body["name"] = account.name;
    body["avatar"] = account.avatar;
    body["credits"] = Json::Int64(account.credits);
    body["gems"] = Json::Int64(account.gems);
    body["tickets"] = Json::Int64(account.tickets);
    body["level"] = account.level;
    body["experience"] = Json::Int64(account.experience);
    // The threshold is a total like "experience" itself, not the points still missing: a level 1
    // player is sent 1000.
    body["level_max_xp"] = Json::Int64(levelUpXp(account.level));
    body["total_lifetime_spins"] = Json::Int64(account.totalSpins);
    body["like"] = 0;
    body["invite_code"] = inviteCode(account.id);
    body["invite_verified"] = 0;
    body["app"] = appVersions(context.settings);
    body["classic_slots_api"] = context.gameUrl;
    body["tour_api"] = context.gameUrl;
    writeDailyOffer(offer, body);
    body["applovin_rate"] = 100;
    Json::Value rate(Json::objectValue);
    rate["rate_freq"] = 20;
    rate["rate_type"] = 1;
    rate["rate_limit"] = 3;
    body["rate_config"] = rate;
    body["config"] = clientConfig(context.settings);
    body["slots_order"] = lobby();
    return body;
}

// Fills in what both kinds of account share. The caller adds the device id or Facebook key and a
// name prefix; the name stays empty so that createAccount builds it from the prefix and the id.
NewAccount newAccountFor(const GameContext& context, const LoginRequest& request) {
    NewAccount account;
    account.deviceType = request.deviceType;
    account.credits = context.settings.startCredits;
    account.gems = context.settings.startGems;
    account.now = context.nowMilliseconds();
    // The interval is in seconds and the due time in milliseconds: 3600 puts the first bonus
    // 3,600,000 ms after creation.
    account.bonusDueAt = account.now + context.settings.bonusInterval * 1000;
    return account;
}

// Counted before the write that makes the account; a write run again counts once more, which
// only errs on the safe side.
bool mayCreate(const GameContext& context, const LoginRequest& request) {
    return context.newAccounts->allow(std::string(request.address), context.nowMilliseconds());
}

Answer tooManyAccounts() { return refused(429, "too_many_accounts"); }

// Shared tail of both log-ins, inside their transaction.
Answer completeLogin(const GameContext& context, Connection& connection, int64_t id) {
    // This is the only moment the plain token is at hand, since the database keeps just its
    // digest; it must go into this answer.
    const std::string token = issueToken(connection, id);
    // The id was found or created in this same transaction, so a missing row counts as damage and
    // throws.
    const Account account = loadReferencedAccount(connection, id);
    // Making the offer changes only the daily columns, which loginAnswer takes from the offer, so
    // the account loaded above need not be read again.
    const auto offer = offerDailyBonus(connection, account, serverDay(context.nowMilliseconds()));
    return accepted(loginAnswer(context, account, token, offer));
}

}  // namespace

Answer loginGuest(const GameContext& context, const LoginRequest& request) {
    Answer answer;
    context.storage.write([&](Connection& connection) {
        auto id = findAccountByDevice(connection, request.deviceId);
        if (!id && !mayCreate(context, request)) {
            answer = tooManyAccounts();
            return;
        }
        if (!id) {
            NewAccount account = newAccountFor(context, request);
            account.deviceId = std::string(request.deviceId);
            account.namePrefix = "Guest ";
            id = createAccount(connection, account);
        }
        answer = completeLogin(context, connection, *id);
    });
    ++context.metrics->guestLogins;
    return answer;
}

Answer loginFacebook(const GameContext& context, std::string_view accessToken, const LoginRequest& request) {
    // Only a digest of the access token is kept, so the database never holds a usable token.
    const std::string facebookKey = sha256Hex(accessToken);
    Answer answer;
    context.storage.write([&](Connection& connection) {
        auto id = findAccountByFacebookKey(connection, facebookKey);
        if (!id && !mayCreate(context, request)) {
            answer = tooManyAccounts();
            return;
        }
        if (!id) {
            NewAccount account = newAccountFor(context, request);
            account.facebookKey = facebookKey;
            account.namePrefix = "Player ";
            id = createAccount(connection, account);
        }
        answer = completeLogin(context, connection, *id);
    });
    if (answer.body["status"] == "ok") {
        ++context.metrics->facebookLogins;
        answer.body["frees"] = offerWallProviders();
    }
    return answer;
}

Answer userInfo(const GameContext& context, int64_t playerId, std::string_view token) {
    Connection& connection = context.storage.connection();
    // An unknown player already fails here with 403, because isTokenValid is false without a row.
    // The 404 below is left for an account that disappears between the two reads.
    if (!isTokenValid(connection, playerId, token)) {
        return refused(403, "invalid_token");
    }
    const auto account = loadAccount(connection, playerId);
    if (!account) {
        return refused(404, "unknown_player");
    }
    Json::Value body(Json::objectValue);
    body["playerId"] = Json::Int64(account->id);
    body["name"] = account->name;
    body["credits"] = Json::Int64(account->credits);
    body["gems"] = Json::Int64(account->gems);
    body["tickets"] = Json::Int64(account->tickets);
    body["level"] = account->level;
    body["experience"] = Json::Int64(account->experience);
    return accepted(std::move(body));
}

}  // namespace server
