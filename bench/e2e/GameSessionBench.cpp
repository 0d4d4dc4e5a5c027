// A scripted session of the whole game in a window on an X server of its own (Xvfb, Mesa's
// OpenGL), against a lanterna-server process: log in as a new player, enter the game, take the
// daily bonus, spin, play a mega-win celebration, change the machine twice, then twice more each
// at once after the last, open the menu, the store, the about box, the exit dialog, and end on
// the connection error. Per frame it takes the main thread's CPU time of stepping, drawing and
// presenting, and prints the worst frame of every step of the script; while the reels roll it
// also counts the draw batches the window renderer hands to the GPU and the textures they draw
// from.
//
//     build/default/bench/e2e/e2e_game_session_bench
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Data/DataCenter.h"
#include "Scene/GameScene/GameScene.h"
#include "Scene/GameScene/SlotsLayer/BasicSlots.h"
#include "Scene/GameScene/SlotsLayer/SlotsColumn.h"
#include "Scene/GameScene/SlotsLayer/SlotsMachineLayer.h"
#include "Scene/GameScene/SlotsLayer/WinCelebration.h"
#include "Scene/LoadingScene.h"
#include "BenchGame.h"
#include "ServerChild.h"
#include "TempFolder.h"
#include "XvfbDisplay.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/Window.h"
#include "engine/render/WindowRenderer.h"
#include "engine/scene/KeypadDispatcher.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

double threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The worst frame of one step of the script, and what the frames of rolling reels drew.
struct StepFigures {
    std::string name;
    int frames = 0;
    double worstMs = 0;
    int worstFrame = 0;
    double totalMs = 0;
};

struct RollingFigures {
    int frames = 0;
    uint64_t batches = 0;
    uint64_t mostBatches = 0;
    uint64_t mostTextures = 0;
};

class Session {
public:
    explicit Session(engine::Window& window) : m_window(window), m_server(m_folder.path()) {}

    bool prepare(std::string& error) {
        if (!m_server.start()) {
            error = "lanterna-server did not start";
            return false;
        }
        prepareBenchPlayer(m_folder.path(), m_server.accountUrl(), kWidth, kHeight);
        engine::Director& director = engine::Director::shared();
        director.setRenderer(&m_window.renderer());
        return true;
    }

    void run() {
        engine::Director& director = engine::Director::shared();
        director.runWithScene(LoadingScene::scene());
        step("loading scene: first frame", [] { return false; }, 1);
        const engine::LogCapture log;
        step("log in", [&log] { return log.contains("m_getMatchAPI Success"); }, 15 * 60);
        step("entrance into the game scene", [this] { return game() != nullptr; }, 60);
        // The daily bonus opens 0.2 s (12 frames) after the scene's entrance.
        step("game scene: first frames", [] { return false; }, 11);
        step("daily bonus opens", [] { return false; }, 80);
        press(engine::keys::kCenter);
        step("daily bonus: a cup picked", [] { return false; }, 150);
        press(engine::keys::kCenter);
        step("daily bonus: collected", [] { return !DataCenter::getInstance()->m_dialogShowing; }, 6 * 60);
        closeDialogs();
        for (int spin = 1; spin <= 4; ++spin) {
            press(engine::keys::kCenter);
            step("spin " + std::to_string(spin), [this] { return frameOfSpin() > 30 && machineIdle(); }, 20 * 60);
            step("spin " + std::to_string(spin) + " play-out", [] { return false; }, 150);
        }
        celebrate();
        step("mega-win celebration opens", [] { return false; }, 120);
        step("mega-win celebration plays", [] { return false; }, 300);
        for (int swap = 1; swap <= 2; ++swap) {
            press(engine::keys::kRight);
            step("machine swap " + std::to_string(swap), [] { return false; }, 60);
        }
        // Each as soon as the last slide has ended: the machine it brings was not a neighbour
        // when the last one began.
        for (int swap = 3; swap <= 4; ++swap) {
            press(engine::keys::kRight);
            step("machine swap " + std::to_string(swap) + " right after", [this] { return frameOfSpin() > 1 && !sliding(); }, 120);
        }
        press(engine::keys::kPlayPause);
        step("menu opens", [] { return false; }, 45);
        press(engine::keys::kDown);
        press(engine::keys::kCenter);
        step("store opens", [] { return false; }, 90);
        press(engine::keys::kBack);
        step("store closes", [] { return false; }, 60);
        closeDialogs();
        press(engine::keys::kPlayPause);
        step("menu opens again", [] { return false; }, 45);
        for (int item = 0; item < 6; ++item) {
            press(engine::keys::kDown);
        }
        press(engine::keys::kCenter);
        step("about opens", [] { return false; }, 90);
        press(engine::keys::kBack);
        step("about closes", [] { return false; }, 60);
        closeDialogs();
        press(engine::keys::kBack);
        step("exit dialog opens", [] { return false; }, 90);
        press(engine::keys::kBack);
        step("exit dialog closes", [] { return false; }, 60);
        closeDialogs();
        // The spin goes to a port nobody listens on: the connection error.
        DataCenter::getInstance()->m_classicSlotsApi = "http://127.0.0.1:9";
        press(engine::keys::kCenter);
        step("connection error opens", [] { return false; }, 120);
    }

    const std::vector<StepFigures>& steps() const { return m_steps; }
    const RollingFigures& rolling() const { return m_rolling; }
    bool reachedGame() const { return m_reachedGame; }

private:
    GameScene* game() const {
        engine::Scene* scene = engine::Director::shared().getRunningScene();
        return scene ? findNode<GameScene>(scene) : nullptr;
    }
    BasicSlots* machine() const {
        GameScene* scene = game();
        return scene && scene->getSlotsLayer() ? scene->getSlotsLayer()->m_nowSlot : nullptr;
    }
    int rollingReels() const {
        const BasicSlots* current = machine();
        int rolling = 0;
        for (const SlotsColumn* column : current ? current->m_columns : std::vector<SlotsColumn*>{}) {
            rolling += column->m_isRolling ? 1 : 0;
        }
        return rolling;
    }
    bool machineIdle() const {
        const BasicSlots* current = machine();
        return current && !current->m_isSpinning;
    }
    bool sliding() const {
        GameScene* scene = game();
        return scene && scene->getSlotsLayer() && scene->getSlotsLayer()->m_isMoving;
    }
    int frameOfSpin() const { return m_steps.empty() ? 0 : m_steps.back().frames; }

    void press(int key) { engine::Director::shared().getContext().keypadDispatcher().queueKey(key); }

    // The server decides when a big win comes; the layer it would open is put on the machine here.
    void celebrate() {
        BasicSlots* current = machine();
        if (!current) {
            return;
        }
        if (WinCelebration* layer = WinCelebration::create(WinTier::Mega, 2500000, {current->m_panel, {407, 490}, 620}, 7)) {
            current->m_panel->addChild(layer, 20);
        }
    }

    // Back on whatever dialog is still up, a few times over.
    void closeDialogs() {
        for (int tries = 0; tries < 3 && DataCenter::getInstance()->m_dialogShowing; ++tries) {
            press(engine::keys::kBack);
            step("closing a dialog left open", [] { return false; }, 45);
        }
    }

    // Frames until `done` or `frames` have run.
    void step(const std::string& name, const std::function<bool()>& done, int frames) {
        StepFigures figures;
        figures.name = name;
        engine::Director& director = engine::Director::shared();
        auto& renderer = static_cast<engine::WindowRenderer&>(m_window.renderer());
        const float dt = static_cast<float>(director.getAnimationInterval());
        while (figures.frames < frames && !director.hasEnded()) {
            const double before = threadCpuMilliseconds();
            director.drawFrame(dt);
            m_window.present();
            const double spent = threadCpuMilliseconds() - before;
            ++figures.frames;
            figures.totalMs += spent;
            if (spent > figures.worstMs) {
                figures.worstMs = spent;
                figures.worstFrame = figures.frames;
            }
            if (game()) {
                m_reachedGame = true;
            }
            if (rollingReels() == 3) {
                ++m_rolling.frames;
                m_rolling.batches += renderer.batchCount();
                m_rolling.mostBatches = std::max(m_rolling.mostBatches, renderer.batchCount());
                m_rolling.mostTextures = std::max(m_rolling.mostTextures, renderer.batchTextureCount());
            }
            if (done()) {
                break;
            }
        }
        m_steps.push_back(figures);
    }

    engine::Window& m_window;
    TempFolder m_folder;
    ServerChild m_server;
    std::vector<StepFigures> m_steps;
    RollingFigures m_rolling;
    bool m_reachedGame = false;
};

void BM_ScriptedSessionWorstFrame(benchmark::State& state) {
    engine::setLogToStderr(std::getenv("E2E_BENCH_LOG") != nullptr);
    testing_graphics::XvfbDisplay display(kWidth, kHeight);
    if (!display.isRunning()) {
        state.SkipWithError(("no X server: " + display.error()).c_str());
        return;
    }
    auto window = engine::Window::open({.title = "session", .width = kWidth, .height = kHeight, .vsync = false});
    if (!window || !window->drawsOnGpu()) {
        state.SkipWithError("no window with an accelerated renderer");
        return;
    }
    for (auto _ : state) {
        Session session(*window);
        std::string error;
        if (!session.prepare(error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        session.run();
        if (!session.reachedGame()) {
            state.SkipWithError("the game scene never came (are lanterna-server and the art built?)");
            break;
        }
        double worstInGame = 0;
        std::string worstStep;
        std::printf("\n%-36s %7s %10s %8s %10s\n", "step", "frames", "worst ms", "at frame", "mean ms");
        for (const StepFigures& figures : session.steps()) {
            std::printf("%-36s %7d %10.2f %8d %10.2f\n", figures.name.c_str(), figures.frames, figures.worstMs,
                        figures.worstFrame, figures.frames ? figures.totalMs / figures.frames : 0.0);
            if (figures.name.rfind("loading scene", 0) != 0 && figures.worstMs > worstInGame) {
                worstInGame = figures.worstMs;
                worstStep = figures.name;
            }
        }
        const RollingFigures& rolling = session.rolling();
        std::printf("worst frame after the first: %.2f ms main-thread CPU (%s); goal: none over 4 ms\n", worstInGame,
                    worstStep.c_str());
        std::printf("while three reels roll: %.1f batches a frame on average, at most %llu, from at most %llu textures "
                    "(%d frames); goal: at most 16\n",
                    rolling.frames ? static_cast<double>(rolling.batches) / rolling.frames : 0.0,
                    static_cast<unsigned long long>(rolling.mostBatches),
                    static_cast<unsigned long long>(rolling.mostTextures), rolling.frames);
        state.counters["worst_frame_ms"] = worstInGame;
        state.counters["rolling_batches_max"] = static_cast<double>(rolling.mostBatches);
        state.counters["rolling_textures_max"] = static_cast<double>(rolling.mostTextures);
        engine::Director::shared().setRenderer(nullptr);
        engine::Director::shared().reset();
    }
}
BENCHMARK(BM_ScriptedSessionWorstFrame)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
