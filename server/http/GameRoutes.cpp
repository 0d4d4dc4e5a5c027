/*
 * Maps the game-play paths to spins, tournament standings and the last big win. A spin takes its
 * machine from the path and its bet, player and token from the parameters, and goes to playSpin
 * only when all of them are usable. cannedSpinRoute answers the same spin pattern from a result
 * computed beforehand, so it stands in for the real spin route.
 */
#include "http/GameRoutes.h"

#include <algorithm>
#include <cctype>

#include "game/Spins.h"
#include "game/Tournament.h"
#include "game/WinFeed.h"
#include "http/RequestParams.h"
#include "slots/MachineCatalogue.h"
#include "slots/Random.h"
#include "slots/SpinEngine.h"

namespace server {
namespace {

// The group captures what stands between "lanterna" and ".spin", which spinRoute reads as group 0.
constexpr const char* kSpinPattern = R"(/+game/+app/+lanterna(\w+)\.spin)";

// "lanternaRedHot.spin" names the machine whose key is "redhot".
const slots::MachineInfo* machineOfPath(std::string stem) {
    std::transform(stem.begin(), stem.end(), stem.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const slots::MachineInfo* machine = slots::findMachine(std::string_view(stem));
    // The found machine counts only if its key equals the lowercased stem exactly; anything else
    // findMachine may return becomes null, and so a 404.
    return machine && machine->key == stem ? machine : nullptr;
}

Answer spinRoute(const GameContext& context, const Request& request) {
    // The machine is checked first, so an unknown one gives 404 even when the parameters are bad
    // too.
    const slots::MachineInfo* machine = machineOfPath(std::string(request.groups[0]));
    if (!machine) {
        return refused(404, "unknown_machine");
    }
    const RequestParams params(request);
    const auto bet = params.integer("bet");
    const auto playerId = params.playerId("uid");
    const auto token = params.text("token");
    if (!bet || !playerId || !token) {
        return refused(400, "invalid_parameter");
    }
    return playSpin(context, {machine->id, *bet, *playerId}, *token);
}

Answer matchRoute(const GameContext& context, const Request& request) {
    const auto playerId = RequestParams(request).playerId("uid");
    if (!playerId) {
        return refused(400, "invalid_parameter");
    }
    return rankInfo(context, *playerId);
}

}  // namespace

std::vector<Route> gameRoutes(const GameContext& context) {
    return {
        {kSpinPattern, [&context](const Request& request) { return spinRoute(context, request); }},
        {R"(/+game/+app/+match\.getRankInfo)",
         [&context](const Request& request) { return matchRoute(context, request); }},
        {R"(/+game/+app/+lastWin\.getLastWin)", [&context](const Request&) { return lastWin(context); }},
    };
}

Route cannedSpinRoute() {
    // The fixed seed gives the same spin at every start; it is drawn once here, when the route is
    // built, and not per request.
    slots::SeededRandom random(1);
    Json::Value result(Json::objectValue);
    slots::writeSpinResult(slots::spin(113, 100, random), result);
    result["bet"] = 100;
    result["account"]["credits"] = 100000;
    result["account"]["is_level_up"] = false;
    result["account"]["level_up_bonus"] = 0;
    result["account"]["level"] = 1;
    result["account"]["exp"] = 100;
    result["account"]["level_up_xp"] = 1000;
    Answer canned = accepted();
    canned.body["result"] = result;
    // The answer is captured by value, so the route needs no context and each request returns a
    // copy of it.
    return {kSpinPattern, [canned](const Request& request) {
                const RequestParams params(request);
                // The parameters are still parsed and checked as in spinRoute, so that work stays
                // part of what is measured.
                if (!params.integer("bet") || !params.playerId("uid") || !params.text("token")) {
                    return refused(400, "invalid_parameter");
                }
                return canned;
            }};
}

}  // namespace server
