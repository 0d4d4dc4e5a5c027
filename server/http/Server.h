// One process serving both services: the account service at the base address and the
// game-play service under "/game".
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "game/Bots.h"
#include "game/GameContext.h"
#include "http/HttpFront.h"
#include "http/OperatorService.h"
#include "http/Route.h"
#include "http/RoutePattern.h"
#include "storage/OpenStorage.h"

namespace server {

struct ServerOptions {
    Settings settings;
    Clock clock = systemMilliseconds;
    LogSink log = logToStandardError;
    // Benchmark baseline: spins answer one fixed result and touch no storage.
    bool cannedSpins = false;
};

class Server {
public:
    // Opens the data folder and binds the port; throws std::runtime_error when either fails.
    explicit Server(ServerOptions options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    int port() const { return m_port; }
    // Where the operator's endpoints listen; 0 when they do not (no address set, or it was taken).
    int operatorPort() const { return m_operatorPort; }
    // The account service's base address, ending in "/".
    const std::string& accountUrl() const { return m_accountUrl; }
    const std::string& gameUrl() const { return m_context->gameUrl; }

    // Serves on the calling thread until stop().
    void run();
    // Serves on a thread of its own; returns once requests are accepted.
    void start();
    // Stops serving and the bots; safe to call more than once and from any thread.
    void stop();
    // Stops taking new connections and requests and waits, up to `patience`, for the requests at
    // work to be answered; their commits are done when they are. stop() comes after.
    DrainReport drain(std::chrono::milliseconds patience);

private:
    struct CompiledRoute {
        RoutePattern pattern;
        std::function<Answer(const Request&)> answer;
        RouteFigures* figures;
    };

    void addRoute(Route route);
    // The front's handler: runs on a game-work thread.
    FrontAnswer answerTarget(std::string target, const std::string& address) const;
    Answer serve(const CompiledRoute& route, const Request& request) const;
    FrontAnswer finish(const Request& request, const Answer& answer, std::chrono::steady_clock::time_point started,
                       RouteFigures& figures) const;
    // The operator's front, when its address can be had; its absence is logged, not fatal.
    void openOperatorFront();

    ServerOptions m_options;
    std::unique_ptr<Storage> m_storage;
    std::vector<CompiledRoute> m_routes;  // the first that matches answers
    std::unique_ptr<HttpFront> m_front;
    int m_port = 0;
    std::string m_accountUrl;
    std::unique_ptr<GameContext> m_context;
    std::unique_ptr<Bots> m_bots;
    RouteFigures* m_unmatched = nullptr;  // requests no route took
    std::unique_ptr<OperatorService> m_operator;
    std::unique_ptr<HttpFront> m_operatorFront;
    int m_operatorPort = 0;
    std::thread m_operatorThread;
    std::mutex m_stopMutex;  // stop() may come from a signal thread while the owner also stops
    std::thread m_thread;
};

}  // namespace server
