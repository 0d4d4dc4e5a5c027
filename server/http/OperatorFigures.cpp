#include "http/OperatorFigures.h"

#include <dirent.h>

#include <fstream>
#include <string_view>

#include "game/Tournament.h"
#include "slots/MachineCatalogue.h"
#include "slots/Simulation.h"

namespace server {
namespace {

struct ProcessFigures {
    double residentBytes = 0;
    double openFiles = 0;
    double threads = 0;
};

ProcessFigures readProcessFigures() {
    ProcessFigures figures;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            figures.residentBytes = std::stod(line.substr(6)) * 1024;  // in kB
        } else if (line.rfind("Threads:", 0) == 0) {
            figures.threads = std::stod(line.substr(8));
        }
    }
    if (DIR* fds = opendir("/proc/self/fd")) {
        while (const dirent* entry = readdir(fds)) {
            figures.openFiles += entry->d_name[0] != '.';
        }
        closedir(fds);
        figures.openFiles -= 1;  // the directory stream's own
    }
    return figures;
}

struct TourFigures {
    bool present = false;
    Json::Value standings;  // as the client's standings answer
    int64_t settledTours = 0;
    int64_t lastPayout = 0;  // prizes of the newest settled tour
};

TourFigures readTourFigures(const GameContext& context) {
    TourFigures figures;
    const Answer standings = currentStandings(context);
    figures.present = standings.httpStatus == 200;
    figures.standings = standings.body;
    context.storage.read([&](Connection& connection) {
        auto settled = connection.prepare("SELECT COUNT(*), COALESCE(MAX(id), 0) FROM tours WHERE settled = 1");
        settled->stepRow();
        figures.settledTours = settled->integer(0);
        const int64_t newest = settled->integer(1);
        auto paid = connection.prepare("SELECT COALESCE(SUM(bonus), 0) FROM tour_entries WHERE tour_id = ?");
        paid->bindAll(newest);
        paid->stepRow();
        figures.lastPayout = paid->integer(0);
    });
    return figures;
}

std::string machineLabel(int id) { return std::to_string(id); }

void writeRoutes(MetricsText& out, const ServiceMetrics& metrics) {
    out.family("lanterna_http_requests_total", "counter", "Requests answered, by route and HTTP code.");
    for (const RouteFigures& route : metrics.routes()) {
        for (size_t i = 0; i < kCountedHttpCodes.size(); ++i) {
            const uint64_t count = route.answers[i].load();
            if (count == 0) {
                continue;
            }
            const std::string code = kCountedHttpCodes[i] == 0 ? "other" : std::to_string(kCountedHttpCodes[i]);
            out.sample("lanterna_http_requests_total", {{"route", route.route}, {"code", code}},
                       static_cast<double>(count));
        }
    }
    out.family("lanterna_http_request_duration_seconds", "histogram", "Time from a request's arrival at a game-work thread to its answer, by route.");
    for (const RouteFigures& route : metrics.routes()) {
        out.histogram("lanterna_http_request_duration_seconds", {{"route", route.route}}, route.latency);
    }
}

void writeFront(MetricsText& out, const HttpFront& players) {
    const FrontFigures& front = players.figures();
    out.family("lanterna_http_connections_open", "gauge", "Player connections being served.");
    out.sample("lanterna_http_connections_open", front.open.load());
    out.family("lanterna_http_connections_accepted_total", "counter", "Player connections taken in.");
    out.sample("lanterna_http_connections_accepted_total", static_cast<double>(front.accepted.load()));
    out.family("lanterna_http_refused_total", "counter",
               "Connections refused at the connection cap, requests refused while draining or malformed.");
    out.sample("lanterna_http_refused_total", {{"reason", "connection_cap"}}, static_cast<double>(front.refusedAtCap.load()));
    out.sample("lanterna_http_refused_total", {{"reason", "draining"}}, static_cast<double>(front.refusedDraining.load()));
    out.sample("lanterna_http_refused_total", {{"reason", "malformed"}}, static_cast<double>(front.refusedMalformed.load()));
    out.family("lanterna_game_work_queued", "gauge", "Requests waiting for a game-work thread.");
    out.sample("lanterna_game_work_queued", front.queued.load());
    out.family("lanterna_game_work_in_progress", "gauge", "Requests between their dispatch and their answer.");
    out.sample("lanterna_game_work_in_progress", front.atWork.load());
    out.family("lanterna_draining", "gauge", "1 while the server drains before it stops.");
    out.sample("lanterna_draining", players.isDraining() ? 1 : 0);
}

void writeMachines(MetricsText& out, const ServiceMetrics& metrics) {
    const auto each = [&](const char* name, const char* type, const char* help, auto value) {
        out.family(name, type, help);
        for (const slots::MachineInfo& info : slots::machineCatalogue()) {
            out.sample(name, {{"machine", machineLabel(info.id)}, {"key", info.key}}, value(info.id));
        }
    };
    each("lanterna_spins_total", "counter", "Spins played, by machine.",
         [&](int id) { return static_cast<double>(metrics.machine(id)->spins.load()); });
    each("lanterna_coins_bet_total", "counter", "Coins bet, by machine.",
         [&](int id) { return static_cast<double>(metrics.machine(id)->coinsBet.load()); });
    each("lanterna_coins_won_total", "counter", "Coins won, by machine.",
         [&](int id) { return static_cast<double>(metrics.machine(id)->coinsWon.load()); });
    each("lanterna_machine_designed_return", "gauge", "The machine's designed return to player (won per bet).",
         [&](int id) { return slots::designedReturn(id); });
}

void writeGame(MetricsText& out, const GameContext& context, const TourFigures& tour) {
    const ServiceMetrics& metrics = *context.metrics;
    out.family("lanterna_players_seen", "gauge", "Players who spun within the last minute.");
    out.sample("lanterna_players_seen", static_cast<double>(metrics.playersSeen(context.nowSeconds())));
    out.family("lanterna_logins_total", "counter", "Log-ins, by kind.");
    out.sample("lanterna_logins_total", {{"kind", "guest"}}, static_cast<double>(metrics.guestLogins.load()));
    out.sample("lanterna_logins_total", {{"kind", "facebook"}}, static_cast<double>(metrics.facebookLogins.load()));
    out.family("lanterna_purchases_total", "counter", "Purchases, credited or refused.");
    out.sample("lanterna_purchases_total", {{"result", "credited"}}, static_cast<double>(metrics.purchasesCredited.load()));
    out.sample("lanterna_purchases_total", {{"result", "refused"}}, static_cast<double>(metrics.purchasesRefused.load()));
    out.family("lanterna_bonuses_total", "counter", "Bonuses paid, by kind.");
    out.sample("lanterna_bonuses_total", {{"kind", "daily"}}, static_cast<double>(metrics.dailyBonuses.load()));
    out.sample("lanterna_bonuses_total", {{"kind", "timed"}}, static_cast<double>(metrics.timedBonuses.load()));
    out.family("lanterna_bonus_coins_total", "counter", "Coins paid as bonuses, by kind.");
    out.sample("lanterna_bonus_coins_total", {{"kind", "daily"}}, static_cast<double>(metrics.dailyBonusCoins.load()));
    out.sample("lanterna_bonus_coins_total", {{"kind", "timed"}}, static_cast<double>(metrics.timedBonusCoins.load()));
    out.family("lanterna_tournament_pool_coins", "gauge", "Prize pool of the newest tour.");
    out.sample("lanterna_tournament_pool_coins", tour.standings["jackpot"].asDouble());
    out.family("lanterna_tournament_players", "gauge", "Players with an entry in the newest tour.");
    out.sample("lanterna_tournament_players", tour.standings["total_players"].asDouble());
    out.family("lanterna_tournaments_settled", "gauge", "Tours whose prizes were paid.");
    out.sample("lanterna_tournaments_settled", static_cast<double>(tour.settledTours));
    out.family("lanterna_tournament_last_payout_coins", "gauge", "Prizes paid for the newest settled tour.");
    out.sample("lanterna_tournament_last_payout_coins", static_cast<double>(tour.lastPayout));
    out.family("lanterna_bots_playing", "gauge", "Background players spinning from this process.");
    out.sample("lanterna_bots_playing", static_cast<double>(metrics.botsPlaying.load()));
}

void writeStorage(MetricsText& out, const GameContext& context) {
    const StorageFigures storage = context.storage.figures();
    out.family("lanterna_storage_commits_total", "counter", "Write transactions committed (group commits on SQLite).");
    out.sample("lanterna_storage_commits_total", static_cast<double>(storage.commits));
    out.family("lanterna_storage_committed_writes_total", "counter", "Writes held by those commits.");
    out.sample("lanterna_storage_committed_writes_total", static_cast<double>(storage.committedWrites));
    if (storage.walBytes >= 0) {
        out.family("lanterna_storage_wal_bytes", "gauge", "Size of SQLite's write-ahead log.");
        out.sample("lanterna_storage_wal_bytes", static_cast<double>(storage.walBytes));
        out.family("lanterna_storage_wal_restarts_total", "counter", "Restarts of a long write-ahead log, attempted and done.");
        out.sample("lanterna_storage_wal_restarts_total", {{"result", "attempted"}}, static_cast<double>(storage.walRestartsAttempted));
        out.sample("lanterna_storage_wal_restarts_total", {{"result", "done"}}, static_cast<double>(storage.walRestartsDone));
    }
    out.family("lanterna_storage_errors_total", "counter", "Requests that failed on the storage.");
    out.sample("lanterna_storage_errors_total", static_cast<double>(context.metrics->storageErrors.load()));
}

void writeProcess(MetricsText& out) {
    const ProcessFigures process = readProcessFigures();
    out.family("process_resident_memory_bytes", "gauge", "Resident memory size in bytes.");
    out.sample("process_resident_memory_bytes", process.residentBytes);
    out.family("process_open_fds", "gauge", "Number of open file descriptors.");
    out.sample("process_open_fds", process.openFiles);
    out.family("lanterna_process_threads", "gauge", "Threads of the process.");
    out.sample("lanterna_process_threads", process.threads);
}

}  // namespace

std::string metricsText(const OperatorSources& sources) {
    MetricsText out;
    const TourFigures tour = readTourFigures(sources.context);
    writeRoutes(out, *sources.context.metrics);
    writeFront(out, sources.players);
    writeMachines(out, *sources.context.metrics);
    writeGame(out, sources.context, tour);
    writeStorage(out, sources.context);
    writeProcess(out);
    return out.text();
}

Json::Value operatorFigures(const OperatorSources& sources) {
    const GameContext& context = sources.context;
    const ServiceMetrics& metrics = *context.metrics;
    Json::Value figures(Json::objectValue);
    figures["server_time_ms"] = Json::Int64(context.nowMilliseconds());
    figures["spins_total"] = Json::UInt64(metrics.totalSpins());
    figures["players_seen_last_minute"] = Json::Int64(metrics.playersSeen(context.nowSeconds()));
    figures["draining"] = sources.players.isDraining();

    Json::Value machines(Json::arrayValue);
    for (const slots::MachineInfo& info : slots::machineCatalogue()) {
        const ObservedReturn observed = metrics.observedReturn(info.id);
        Json::Value machine(Json::objectValue);
        machine["id"] = info.id;
        machine["name"] = std::string(info.name);
        machine["designed"] = slots::designedReturn(info.id);
        machine["spins"] = Json::UInt64(observed.spins);
        machine["observed"] = observed.observed;
        machine["standard_error"] = observed.standardError;
        machines.append(std::move(machine));
    }
    figures["machines"] = std::move(machines);

    const TourFigures tour = readTourFigures(context);
    Json::Value tournament(Json::objectValue);
    tournament["id"] = tour.standings["current_tour_id"];
    tournament["status"] = tour.standings["match_status"];
    tournament["pool"] = tour.standings["jackpot"];
    tournament["players"] = tour.standings["total_players"];
    tournament["ends_in"] = Json::Int64(tour.standings["end_time"].asInt64() - tour.standings["current_time"].asInt64());
    tournament["leaders"] = tour.standings["top_ranks"];
    tournament["settled_tours"] = Json::Int64(tour.settledTours);
    tournament["last_payout"] = Json::Int64(tour.lastPayout);
    figures["tournament"] = std::move(tournament);

    Json::Value wins(Json::arrayValue);
    context.storage.read([&](Connection& connection) {
        auto newest = connection.prepare(
            "SELECT a.name, w.machine_id, w.bet, w.win, w.at FROM wins w JOIN accounts a ON a.id = w.player_id "
            "ORDER BY w.id DESC LIMIT 8");
        while (newest->step()) {
            Json::Value win(Json::objectValue);
            win["player"] = newest->text(0);
            const slots::MachineInfo* machine = slots::findMachine(static_cast<int>(newest->integer(1)));
            win["machine"] = machine ? std::string(machine->name) : std::to_string(newest->integer(1));
            win["bet"] = Json::Int64(newest->integer(2));
            win["win"] = Json::Int64(newest->integer(3));
            win["at_ms"] = Json::Int64(newest->integer(4));
            wins.append(std::move(win));
        }
    });
    figures["big_wins"] = std::move(wins);

    const StorageFigures storage = context.storage.figures();
    Json::Value health(Json::objectValue);
    const std::string reason = notReadyReason(sources);
    health["ready"] = reason.empty();
    health["reason"] = reason;
    health["commits"] = Json::Int64(storage.commits);
    health["committed_writes"] = Json::Int64(storage.committedWrites);
    health["wal_bytes"] = Json::Int64(storage.walBytes);
    health["errors"] = Json::UInt64(metrics.storageErrors.load());
    figures["storage"] = std::move(health);
    return figures;
}

std::string notReadyReason(const OperatorSources& sources) {
    if (sources.players.isDraining()) {
        return "draining";
    }
    try {
        // The schema is there when its tables answer.
        sources.context.storage.read([](Connection& connection) {
            auto tours = connection.prepare("SELECT COUNT(*) FROM tours");
            tours->stepRow();
        });
    } catch (const std::exception& error) {
        return std::string("storage: ") + error.what();
    }
    return "";
}

}  // namespace server
