// Cost of one standings request (the player's place, the leaders and the five around the player)
// by the size of the tour, for a player at the bottom of the ranking; "AfterASpin" changes one
// entry before each request, as the spins between two requests do.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/GameContext.h"
#include "game/Spins.h"
#include "game/Tournament.h"
#include "storage/SqliteStorage.h"

namespace {

constexpr int64_t kNow = 1'800'000'000;

struct Tournament {
    std::string dir;
    std::unique_ptr<server::SqliteStorage> storage;
    server::Settings settings;
    std::unique_ptr<server::GameContext> context;
    int64_t lastPlayer = 0;

    explicit Tournament(int64_t players) {
        dir = (std::filesystem::temp_directory_path() / ("lanterna-standings-" + std::to_string(players))).string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        storage = std::make_unique<server::SqliteStorage>(dir + "/lanterna.db");
        context = std::make_unique<server::GameContext>(
            server::GameContext{settings, *storage, [] { return kNow * 1000; }, ""});
        storage->write([&](server::Connection& connection) {
            server::rollTournament(connection, settings, kNow);
            for (int64_t id = 1; id <= players; ++id) {
                auto account = connection.prepare(
                    "INSERT INTO accounts(id, token_hash, name, credits, gems, bonus_due_at, created_at) "
                    "VALUES(?, '', ?, 1000, 0, 0, 0)");
                account->bindAll(id, "Player " + std::to_string(id));
                account->run();
                auto entry = connection.prepare("INSERT INTO tour_entries(tour_id, player_id, win, bets) VALUES(1, ?, ?, ?)");
                // Wins fall with the id, so the last player is last.
                entry->bindAll(id, (players - id + 1) * 10, 100);
                entry->run();
            }
        });
        lastPlayer = players;
    }
    ~Tournament() { std::filesystem::remove_all(dir); }
};

void standings(benchmark::State& state, bool afterASpin) {
    Tournament tournament(state.range(0));
    int64_t bump = 0;
    for (auto _ : state) {
        if (afterASpin) {
            state.PauseTiming();
            const server::Answer spin = server::playSpin(
                *tournament.context, {1, 10, tournament.lastPlayer - 1 - (bump++ % 100)});
            benchmark::DoNotOptimize(spin);
            state.ResumeTiming();
        }
        const server::Answer answer = server::rankInfo(*tournament.context, tournament.lastPlayer);
        if (answer.body["status"].asString() != "ok") {
            state.SkipWithError("standings refused");
        }
        benchmark::DoNotOptimize(answer);
    }
}

void BM_Standings(benchmark::State& state) { standings(state, false); }
void BM_StandingsAfterASpin(benchmark::State& state) { standings(state, true); }

BENCHMARK(BM_Standings)->Arg(10)->Arg(1000)->Arg(40000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StandingsAfterASpin)->Arg(10)->Arg(1000)->Arg(40000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
