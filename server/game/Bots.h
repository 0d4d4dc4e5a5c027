// Background players, so that rankings and the winner ticker move when one person plays alone.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "core/Log.h"
#include "game/GameContext.h"

namespace server {

class Bots {
public:
    // Creates the bot accounts that are missing and starts spinning, one bot spin per interval.
    // With a count of 0 nothing runs.
    Bots(const GameContext& context, LogSink log);
    ~Bots();
    Bots(const Bots&) = delete;
    Bots& operator=(const Bots&) = delete;

private:
    void run();
    // Takes up the bots when this server holds the claim, and leaves them when it lost it.
    void followClaim();
    void spinOnce();

    const GameContext& m_context;
    LogSink m_log;
    std::vector<int64_t> m_ids;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace server
