// One frame of the whole game scene while a machine spins: the top bar, the tournament panel,
// the winner ticker and the current machine with its reels rolling, as the real start-up builds
// them after logging in to a lanterna-server process whose bots win often enough to keep the
// ticker busy. The spin alone goes to a game service that never answers, so the reels keep
// rolling for as long as the figure runs. Drawn into the null
// renderer (the game's own work per frame) and into the offscreen renderer (rasterised in software),
// each also with the session recorder writing everything that enters the game to a file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "Data/DataCenter.h"
#include "Scene/GameScene/GameScene.h"
#include "Scene/GameScene/PromptBox.h"
#include "Scene/GameScene/SlotsLayer/BasicSlots.h"
#include "Scene/GameScene/SlotsLayer/SlotsColumn.h"
#include "Scene/GameScene/SlotsLayer/SlotsMachineLayer.h"
#include "Scene/LoadingScene.h"
#include "BenchGame.h"
#include "HttpTestServer.h"
#include "ServerChild.h"
#include "TempFolder.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/base/Clock.h"
#include "engine/session/SessionRecorder.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class SpinningGameScene {
public:
    SpinningGameScene() : m_server(m_folder.path(), {"--bot_interval_ms", "5"}) {
        engine::setLogToStderr(std::getenv("E2E_BENCH_LOG") != nullptr);
        if (!m_server.start()) {
            return;
        }
        // A player past the first-run guide.
        prepareBenchPlayer(m_folder.path(), m_server.accountUrl(), kWidth, kHeight);
        engine::Director& director = engine::Director::shared();
        director.runWithScene(LoadingScene::scene());
        director.runUntil([this] { return (m_game = runningGameScene()) != nullptr; }, 15.0);
        if (!m_game) {
            return;
        }
        director.runFor(1.0f);
        // The daily bonus a new day offers, put aside.
        if (DataCenter::getInstance()->m_dialogShowing) {
            director.getContext().keypadDispatcher().queueKey(4);
            director.runFor(1.0f);
        }
        director.runUntil([this] { return tickerShowing(); }, 20.0);
        // The spin request takes the game service's address when it is made.
        std::string& service = DataCenter::getInstance()->m_classicSlotsApi;
        const std::string real = service;
        service = m_silent.baseUrl() + "/game";
        director.getContext().keypadDispatcher().queueKey(23);
        director.runFrames(1);
        service = real;
        director.runFor(1.0f);
    }

    bool tickerShowing() const {
        const PromptBox* ticker = m_game ? findNode<PromptBox>(m_game) : nullptr;
        return ticker && !ticker->isReady();
    }

    // The current machine's reels that are rolling.
    int rollingReels() const {
        const SlotsMachineLayer* selector = m_game ? findNode<SlotsMachineLayer>(m_game) : nullptr;
        if (!selector || !selector->m_nowSlot) {
            return 0;
        }
        int rolling = 0;
        for (const SlotsColumn* column : selector->m_nowSlot->m_columns) {
            rolling += column->m_isRolling ? 1 : 0;
        }
        return rolling;
    }

private:
    static GameScene* runningGameScene() {
        engine::Scene* scene = engine::Director::shared().getRunningScene();
        return scene ? findNode<GameScene>(scene) : nullptr;
    }

public:
    const std::string& folder() const { return m_folder.path(); }

private:
    TempFolder m_folder;
    ServerChild m_server;
    SilentServer m_silent;
    GameScene* m_game = nullptr;
};

SpinningGameScene& game() {
    static SpinningGameScene shared;
    return shared;
}

void drawFrames(benchmark::State& state, engine::Renderer* renderer, bool recorded = false) {
    if (game().rollingReels() == 0) {
        state.SkipWithError("no machine is spinning (are lanterna-server and the art built?)");
        return;
    }
    engine::Director& director = engine::Director::shared();
    director.setRenderer(renderer);
    engine::session::SessionRecorder recorder;
    if (recorded) {
        engine::session::SessionStart start;
        start.startedAt = engine::systemMilliseconds();
        if (!recorder.begin(game().folder() + "bench.rec", start, director)) {
            state.SkipWithError("cannot write the recording");
            return;
        }
    }
    for (auto _ : state) {
        director.drawFrame(kFrame);
    }
    recorder.finish();
    state.counters["draws"] = static_cast<double>(director.getRenderer().drawCount());
    state.counters["rolling_reels"] = game().rollingReels();
    state.counters["ticker_showing"] = game().tickerShowing() ? 1 : 0;
    director.setRenderer(nullptr);
}

void BM_GameSceneSpinningNullRenderer(benchmark::State& state) { drawFrames(state, nullptr); }
BENCHMARK(BM_GameSceneSpinningNullRenderer)->Unit(benchmark::kMicrosecond);

void BM_GameSceneSpinningNullRendererRecorded(benchmark::State& state) { drawFrames(state, nullptr, true); }
BENCHMARK(BM_GameSceneSpinningNullRendererRecorded)->Unit(benchmark::kMicrosecond);

// E2E_BENCH_SHOT=FILE keeps the last frame drawn, to see what was measured.
void BM_GameSceneSpinningOffscreenRenderer(benchmark::State& state) {
    engine::OffscreenRenderer renderer(kWidth, kHeight);
    drawFrames(state, &renderer);
    if (const char* shot = std::getenv("E2E_BENCH_SHOT")) {
        renderer.savePng(shot);
    }
}
BENCHMARK(BM_GameSceneSpinningOffscreenRenderer)->Unit(benchmark::kMicrosecond);

void BM_GameSceneSpinningOffscreenRendererRecorded(benchmark::State& state) {
    engine::OffscreenRenderer renderer(kWidth, kHeight);
    drawFrames(state, &renderer, true);
}
BENCHMARK(BM_GameSceneSpinningOffscreenRendererRecorded)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
