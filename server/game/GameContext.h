// What every service of the game works with.
#pragma once

#include <memory>
#include <string>

#include "core/Clock.h"
#include "core/Settings.h"
#include "game/KeptRanking.h"
#include "game/NewAccountLimit.h"
#include "game/ServiceMetrics.h"
#include "game/SpinDraws.h"
#include "storage/Storage.h"

namespace server {

struct GameContext {
    const Settings& settings;
    Storage& storage;
    Clock clock;
    std::string gameUrl;  // the game-play service's address, handed out at log-in
    std::shared_ptr<SharedRanking> ranking = std::make_shared<SharedRanking>();
    std::shared_ptr<NewAccountLimit> newAccounts = std::make_shared<NewAccountLimit>(settings, LogSink());
    std::shared_ptr<ServiceMetrics> metrics = std::make_shared<ServiceMetrics>();
    std::shared_ptr<SpinDraws> spinDraws = std::make_shared<SpinDraws>(settings.spinSeed);

    int64_t nowMilliseconds() const { return clock(); }
    int64_t nowSeconds() const { return clock() / 1000; }
};

}  // namespace server
