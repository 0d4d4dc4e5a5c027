#include "http/Server.h"

#include <filesystem>
#include <stdexcept>

#include "core/CompactJson.h"
#include "http/AccountRoutes.h"
#include "http/GameRoutes.h"
#include "http/RequestLog.h"

namespace server {
namespace {

Answer maintenanceAnswer(const Settings& settings) {
    Answer answer = refused(503, "maintance");
    answer.body["maintance_time"] = settings.maintenanceTime;
    return answer;
}

}  // namespace

Server::Server(ServerOptions options) : m_options(std::move(options)) {
    const Settings& settings = m_options.settings;
    m_storage = openStorage(settings);
    // No request is answered before run(), so the routes may come after the port is bound.
    m_front = std::make_unique<HttpFront>(
        settings,
        [this](FrontRequest request) { return answerTarget(std::move(request.target), request.address); },
        m_options.log);
    m_port = m_front->port();
    m_accountUrl = settings.publicUrl.empty() ? "http://" + settings.bind + ":" + std::to_string(m_port) + "/"
                                              : settings.publicUrl;
    if (m_accountUrl.back() != '/') {
        m_accountUrl.push_back('/');
    }
    m_context = std::make_unique<GameContext>(
        GameContext{.settings = m_options.settings,
                    .storage = *m_storage,
                    .clock = m_options.clock,
                    .gameUrl = m_accountUrl + kGamePath,
                    .newAccounts = std::make_shared<NewAccountLimit>(m_options.settings, m_options.log)});

    if (m_context->spinDraws->isSeeded()) {
        m_options.log("spins follow spin_seed " + std::to_string(settings.spinSeed) +
                      ": the same reels every run, for tests only");
    }
    for (Route& route : accountRoutes(*m_context)) {
        addRoute(std::move(route));
    }
    // The first route that matches answers, so the canned one shadows the real spin addresses.
    if (m_options.cannedSpins) {
        addRoute(cannedSpinRoute());
    }
    for (Route& route : gameRoutes(*m_context)) {
        addRoute(std::move(route));
    }
    m_unmatched = &m_context->metrics->addRoute("unmatched");
    openOperatorFront();
    m_bots = std::make_unique<Bots>(*m_context, m_options.log);
}

void Server::openOperatorFront() {
    const Settings& settings = m_options.settings;
    if (settings.operatorAddress.empty()) {
        return;
    }
    Settings operatorSettings = settings;
    splitHostPort(settings.operatorAddress, operatorSettings.bind, operatorSettings.port);
    // A scraper, a health check and an operator or two.
    operatorSettings.threads = 2;
    operatorSettings.ioThreads = 1;
    operatorSettings.maxConnections = 64;
    m_operator = std::make_unique<OperatorService>(OperatorSources{*m_context, *m_front}, m_options.log);
    LogSink log = m_options.log;
    try {
        m_operatorFront = std::make_unique<HttpFront>(
            operatorSettings, [this](FrontRequest request) { return m_operator->answer(request); },
            [log](const std::string& line) { log("operator " + line); });
    } catch (const std::exception& error) {
        // The game goes on without its metrics rather than not at all; the operator sees why.
        m_options.log(std::string("operator endpoints not served: ") + error.what());
        return;
    }
    m_operatorPort = m_operatorFront->port();
    m_options.log("operator endpoints at http://" + m_operatorFront->address() + "/ (metrics, healthz, readyz, ops)");
    // They answer from the start, before players are served and while they drain.
    m_operatorThread = std::thread([this] { m_operatorFront->run(); });
}

// Stopping first also joins the thread from start(); destroying a std::thread that is still
// joinable would end the process.
Server::~Server() { stop(); }

void Server::addRoute(Route route) {
    RouteFigures& figures = m_context->metrics->addRoute(route.pattern);
    m_routes.push_back({RoutePattern(route.pattern), std::move(route.answer), &figures});
}

FrontAnswer Server::answerTarget(std::string target, const std::string& address) const {
    const auto started = std::chrono::steady_clock::now();
    Request request(std::move(target), address);
    for (const CompiledRoute& route : m_routes) {
        if (route.pattern.match(request.path, request.groups)) {
            return finish(request, serve(route, request), started, *route.figures);
        }
    }
    return finish(request, refused(404, "not_found"), started, *m_unmatched);
}

Answer Server::serve(const CompiledRoute& route, const Request& request) const {
    if (m_options.settings.maintenance) {
        return maintenanceAnswer(m_options.settings);
    }
    try {
        return route.answer(request);
    } catch (const StorageError& error) {
        ++m_context->metrics->storageErrors;
        m_options.log(std::string("request failed: ") + error.what());
        return refused(500, "server_error");
    } catch (const std::exception& error) {
        m_options.log(std::string("request failed: ") + error.what());
        return refused(500, "server_error");
    }
}

FrontAnswer Server::finish(const Request& request, const Answer& answer, std::chrono::steady_clock::time_point started,
                           RouteFigures& figures) const {
    FrontAnswer sent;
    sent.httpStatus = answer.httpStatus;
    sent.body = compactJson(answer.body);
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    figures.record(answer.httpStatus, elapsed.count());
    m_options.log(requestLogLine("GET", request.target, answer.httpStatus, answer.body["status"].asString(),
                                 static_cast<long long>(elapsed.count())));
    return sent;
}

void Server::run() {
    m_options.log("lanterna-server listening on " + m_accountUrl + " (game service " + m_context->gameUrl + ")");
    m_front->run();
}

DrainReport Server::drain(std::chrono::milliseconds patience) { return m_front->drain(patience); }

void Server::start() { m_thread = std::thread([this] { run(); }); }

void Server::stop() {
    const std::lock_guard lock(m_stopMutex);
    m_front->stop();
    if (m_thread.joinable()) {
        m_thread.join();
    }
    if (m_operatorFront) {
        m_operatorFront->stop();
    }
    if (m_operatorThread.joinable()) {
        m_operatorThread.join();
    }
    m_bots.reset();
}

}  // namespace server
