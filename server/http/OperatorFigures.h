// The figures the operator sees, gathered from the services' counters, the players' front, the
// storage and the process: as Prometheus metrics for monitoring, and as JSON for the operator
// page. Runs on an operator thread; the storage reads are small (the running tour, the newest
// wins).
#pragma once

#include <string>

#include <json/value.h>

#include "game/GameContext.h"
#include "http/HttpFront.h"

namespace server {

struct OperatorSources {
    const GameContext& context;
    const HttpFront& players;
};

// The metrics in the Prometheus text exposition format (version 0.0.4).
std::string metricsText(const OperatorSources& sources);

// What the operator page shows: totals to turn into rates, players seen in the last minute, each
// machine's designed and observed return, the running tour, the newest big wins, storage health.
Json::Value operatorFigures(const OperatorSources& sources);

// Why the services cannot take players now ("draining", "storage: ..."), empty when they can.
std::string notReadyReason(const OperatorSources& sources);

}  // namespace server
