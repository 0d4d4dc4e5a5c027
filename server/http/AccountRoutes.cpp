#include "http/AccountRoutes.h"

#include "core/Signature.h"
#include "game/DailyBonus.h"
#include "game/Login.h"
#include "game/Purchases.h"
#include "game/TimedBonus.h"
#include "http/RequestParams.h"

namespace server {
namespace {

Answer badParameter() { return refused(400, "invalid_parameter"); }
Answer badKey() { return refused(403, "invalid_key"); }

// A request without "key" fails here just as one with a wrong key does, so callers answer both
// with 403 and not with 400. The items hold the parameters' text as received, and each handler
// lists its own set.
bool isSigned(const GameContext& context, const RequestParams& params, const SignedItems& items) {
    const auto key = params.text("key");
    return key && isRequestKeyValid(context.settings.signSecret, items, *key);
}

Answer guestLogin(const GameContext& context, const Request& request) {
    const RequestParams params(request);
    const auto uid = params.text("uid");
    const auto device = params.text("device");
    const auto appVer = params.text("appVer");
    if (!uid || !params.integer("device") || !params.integer("appVer")) {
        return badParameter();
    }
    if (!isSigned(context, params, {{"uid", *uid}, {"appVer", *appVer}, {"device", *device}})) {
        return badKey();
    }
    return loginGuest(context, {*uid, *params.integer("device"), *params.integer("appVer"), request.address});
}

Answer facebookLogin(const GameContext& context, const Request& request) {
    const RequestParams params(request);
    const auto accessToken = params.text("at");
    const auto uid = params.text("uid");
    const auto device = params.text("device");
    const auto appVer = params.text("appVer");
    if (!accessToken || !uid || !params.integer("device") || !params.integer("appVer")) {
        return badParameter();
    }
    // The client signs only the version and device of this request.
    if (!isSigned(context, params, {{"appVer", *appVer}, {"device", *device}})) {
        return badKey();
    }
    return loginFacebook(context, *accessToken,
                         {*uid, *params.integer("device"), *params.integer("appVer"), request.address});
}

// The three bonus requests share their form: a player id, signed.
Route playerRoute(const GameContext& context, const char* pattern,
                  Answer (*serve)(const GameContext&, int64_t playerId)) {
    // The handler holds the context by reference and copies the function pointer, so one form
    // serves three routes that differ only in pattern and game function.
    return {pattern, [&context, serve](const Request& request) {
                const RequestParams params(request);
                const auto text = params.text("playerId");
                const auto playerId = params.playerId("playerId");
                if (!playerId) {
                    return badParameter();
                }
                // The key covers the id's text, while the game function gets the parsed number; a
                // parsed id implies that the text is present.
                if (!isSigned(context, params, {{"playerId", *text}})) {
                    return badKey();
                }
                return serve(context, *playerId);
            }};
}

Answer googlePurchase(const GameContext& context, const Request& request) {
    const RequestParams params(request);
    const auto playerText = params.text("playerId");
    const auto playerId = params.playerId("playerId");
    const auto data = params.text("data");
    const auto signature = params.text("signature");
    if (!playerId || !data || !signature) {
        return badParameter();
    }
    // The store's data and signature are themselves among the items the request key covers, so
    // this check comes before the receipt is examined.
    if (!isSigned(context, params, {{"playerId", *playerText}, {"data", *data}, {"signature", *signature}})) {
        return badKey();
    }
    // Two separate checks: the key above uses signSecret, the receipt uses storeKey. Only the
    // verified receipt, not the raw data, reaches creditPurchase.
    const auto receipt = verifyGoogleReceipt(context.settings.storeKey, *data, *signature);
    if (!receipt) {
        return refused(403, "invalid_receipt");
    }
    return creditPurchase(context, *playerId, *receipt);
}

Answer amazonPurchase(const GameContext& context, const Request& request) {
    const RequestParams params(request);
    const auto playerText = params.text("playerId");
    const auto playerId = params.playerId("playerId");
    const auto data = params.text("data");
    const auto userId = params.text("userId");
    if (!playerId || !data || !userId) {
        return badParameter();
    }
    // This store's form has a userId where the other has a signature, and the key covers it along
    // with the data.
    if (!isSigned(context, params, {{"playerId", *playerText}, {"userId", *userId}, {"data", *data}})) {
        return badKey();
    }
    const auto receipt = verifyAmazonReceipt(context.settings.storeKey, *data, *userId);
    if (!receipt) {
        return refused(403, "invalid_receipt");
    }
    return creditPurchase(context, *playerId, *receipt);
}

Answer userInfoRoute(const GameContext& context, const Request& request) {
    // Group 0 is the id and group 1 the token, in the order of the parentheses in the route's
    // pattern; changing the pattern means changing these indexes.
    const auto playerId = parsePlayerId(request.groups[0]);
    if (!playerId) {
        return badParameter();
    }
    return userInfo(context, *playerId, request.groups[1]);
}

}  // namespace

std::vector<Route> accountRoutes(const GameContext& context) {
    // Adapts a plain handler function to the one-argument form a route needs. The inner lambda
    // refers to the caller's context, not to this local helper, so it stays usable after
    // accountRoutes returns.
    const auto bind = [&context](Answer (*serve)(const GameContext&, const Request&)) {
        return [&context, serve](const Request& request) { return serve(context, request); };
    };
    // Each "/+" in a pattern accepts one or more slashes, so "//player/create" reaches the same
    // handler as "/player/create".
    return {
        {R"(/+player/create)", bind(guestLogin)},
        {R"(/+player/login_facebook_mobile)", bind(facebookLogin)},
        playerRoute(context, R"(/+player/gettimeuntilbonus)", timeUntilBonus),
        playerRoute(context, R"(/+player/collectbonus)", collectTimedBonus),
        playerRoute(context, R"(/+player/collectday)", collectDailyBonus),
        {R"(/+pay/verifyGoogleTVPay)", bind(googlePurchase)},
        {R"(/+pay/verifyAmazonPay)", bind(amazonPurchase)},
        // The client's base address ends in "/" and the path starts with one: "//user/...".
        {R"(/+user/getUserInfo/playerId/([^/]+)/token/([^/]+))", bind(userInfoRoute)},
    };
}

}  // namespace server
