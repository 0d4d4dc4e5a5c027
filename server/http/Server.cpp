#include "http/Server.h"

#include <json/writer.h>
#include <sys/socket.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "http/AccountRoutes.h"
#include "http/GameRoutes.h"
#include "http/RequestLog.h"

namespace server {
namespace {

std::string compactJson(const Json::Value& value) {
    thread_local const std::unique_ptr<Json::StreamWriter> writer = [] {
        Json::StreamWriterBuilder builder;
        builder["indentation"] = "";
        return std::unique_ptr<Json::StreamWriter>(builder.newStreamWriter());
    }();
    std::ostringstream out;
    writer->write(value, &out);
    return out.str();
}

std::unique_ptr<Storage> openStorage(const std::string& dataDir) {
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error) {
        throw std::runtime_error("cannot create data folder " + dataDir + ": " + error.message());
    }
    return std::make_unique<Storage>(dataDir + "/lanterna.db");
}

Answer maintenanceAnswer(const Settings& settings) {
    Answer answer = refused(503, "maintance");
    answer.body["maintance_time"] = settings.maintenanceTime;
    return answer;
}

}  // namespace

Server::Server(ServerOptions options) : m_options(std::move(options)) {
    const Settings& settings = m_options.settings;
    m_storage = openStorage(settings.dataDir);

    const int threads = settings.threads;
    m_http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    // Clients keep one connection for many spins.
    m_http.set_keep_alive_max_count(100000);
    m_http.set_keep_alive_timeout(10);
    // Headers and body leave in separate writes; without this a kept connection waits for
    // delayed acknowledgements.
    m_http.set_tcp_nodelay(true);
    // Address reuse only: the library's default also sets port reuse, which would let a second
    // server start on a port already served and quietly take half of its connections.
    m_http.set_socket_options([](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });

    m_port = settings.port == 0 ? m_http.bind_to_any_port(settings.bind)
                                : (m_http.bind_to_port(settings.bind, settings.port) ? settings.port : -1);
    if (m_port <= 0) {
        throw std::runtime_error("cannot listen on " + settings.bind + ":" + std::to_string(settings.port));
    }
    m_accountUrl = settings.publicUrl.empty() ? "http://" + settings.bind + ":" + std::to_string(m_port) + "/"
                                              : settings.publicUrl;
    if (m_accountUrl.back() != '/') {
        m_accountUrl.push_back('/');
    }
    m_context = std::make_unique<GameContext>(
        GameContext{m_options.settings, *m_storage, m_options.clock, m_accountUrl + kGamePath});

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
    m_bots = std::make_unique<Bots>(*m_context, m_options.log);
    m_http.set_error_handler([this](const httplib::Request& request, httplib::Response& response) {
        // Handlers fill their own refusals; only an address no route took arrives here empty.
        if (response.status == 404 && response.body.empty()) {
            answer(request, response, refused(404, "not_found"), std::chrono::steady_clock::now());
        }
    });
}

Server::~Server() { stop(); }

void Server::addRoute(Route route) {
    m_http.Get(route.pattern, [this, serve = std::move(route.answer)](const httplib::Request& request,
                                                                      httplib::Response& response) {
        const auto started = std::chrono::steady_clock::now();
        if (m_options.settings.maintenance) {
            answer(request, response, maintenanceAnswer(m_options.settings), started);
            return;
        }
        try {
            answer(request, response, serve(request), started);
        } catch (const std::exception& error) {
            m_options.log(std::string("request failed: ") + error.what());
            answer(request, response, refused(500, "server_error"), started);
        }
    });
}

void Server::answer(const httplib::Request& request, httplib::Response& response, const Answer& answer,
                    std::chrono::steady_clock::time_point started) const {
    response.status = answer.httpStatus;
    response.set_content(compactJson(answer.body), "application/json");
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    m_options.log(requestLogLine(request.method, request.target, answer.httpStatus,
                                 answer.body["status"].asString(), static_cast<long long>(elapsed.count())));
}

void Server::run() {
    m_options.log("lanterna-server listening on " + m_accountUrl + " (game service " + m_context->gameUrl + ")");
    m_http.listen_after_bind();
}

void Server::start() {
    m_thread = std::thread([this] { run(); });
    // stop() only takes effect once the accept loop runs, so wait for it.
    while (!m_http.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void Server::stop() {
    m_http.stop();
    const std::lock_guard lock(m_stopMutex);
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_bots.reset();
}

}  // namespace server
