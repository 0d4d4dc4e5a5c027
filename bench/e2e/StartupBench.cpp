// Start-up: from the process start to the first frame of the game scene, against a local
// lanterna-server, with the time of each step on the way (counters, in milliseconds from the
// process start): main running, the loading scene up, the log-in sent, the log-in answered (the
// tournament request sent), the tournament answered (the game scene is built next), the game
// scene's first frame done.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GameRun.h"
#include "ServerChild.h"
#include "TempFolder.h"

namespace {

struct Step {
    const char* counter;
    const char* line;
};

const std::vector<Step> kSteps = {
    {"main", "lanterna: assets from"},          {"loading_scene", "1280.00, 720.00"},
    {"login_sent", "loginAPI = "},              {"login_answered", "urlData -> "},
    {"match_answered", "m_getMatchAPI Success"}, {"first_frame", "script: quit"},
};

class StartupRig {
public:
    StartupRig() : m_server(m_folder.path()) {
        m_ready = m_server.start();
        std::ofstream(m_folder.path() + "lanterna.json") << R"({"account_url": ")" << m_server.accountUrl() << R"("})";
        std::ofstream(m_folder.path() + "script.txt") << "until \"m_getMatchAPI Success\" 10\nwait 0.016\nquit\n";
    }
    bool ready() const { return m_ready; }

    // One start; false when a step did not come. `fresh`: a new install (a new guest account).
    bool start(bool fast, bool fresh, std::vector<double>& milliseconds) {
        const std::string data = m_folder.path() + (fresh ? "fresh-" + std::to_string(++m_fresh) : "returning");
        GameRun run(m_folder.path() + "game.log");
        std::vector<std::string> options = {"--data-dir", data, "--config", m_folder.path() + "lanterna.json",
                                            "--script", m_folder.path() + "script.txt"};
        if (fast) {
            options.push_back("--fast");
        }
        const auto begin = std::chrono::steady_clock::now();
        if (!run.start(options)) {
            return false;
        }
        milliseconds.clear();
        for (const Step& step : kSteps) {
            if (!run.waitForLine(step.line, 10)) {
                std::fprintf(stderr, "no \"%s\" line:\n%s\n", step.line, run.output().c_str());
                run.stop();
                return false;
            }
            milliseconds.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        }
        return run.finish() == 0;
    }

private:
    TempFolder m_folder;
    ServerChild m_server;
    bool m_ready = false;
    int m_fresh = 0;
};

StartupRig& rig() {
    static StartupRig shared;
    return shared;
}

// Arguments: fast (1) or paced at 60 frames a second (0); a fresh install (1) or a returning
// player (0).
void BM_StartToGameScene(benchmark::State& state) {
    if (!rig().ready()) {
        state.SkipWithError("lanterna-server did not start");
        return;
    }
    const bool fast = state.range(0) != 0;
    const bool fresh = state.range(1) != 0;
    std::vector<double> sums(kSteps.size(), 0.0);
    std::vector<double> milliseconds;
    if (!fresh && !rig().start(fast, false, milliseconds)) {
        state.SkipWithError("the game did not reach its game scene");
        return;
    }
    for (auto _ : state) {
        if (!rig().start(fast, fresh, milliseconds)) {
            state.SkipWithError("the game did not reach its game scene");
            return;
        }
        state.SetIterationTime(milliseconds.back() / 1000.0);
        for (std::size_t i = 0; i < kSteps.size(); ++i) {
            sums[i] += milliseconds[i];
        }
    }
    for (std::size_t i = 0; i < kSteps.size(); ++i) {
        state.counters[kSteps[i].counter] = sums[i] / static_cast<double>(state.iterations());
    }
}
BENCHMARK(BM_StartToGameScene)
    ->ArgsProduct({{1, 0}, {1, 0}})
    ->ArgNames({"fast", "fresh"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
