// One frame of a spinning machine: the Classic machine with its three reels rolling, its labels
// counting, the message scrolling and a lit win line, drawn into the null renderer (the game's
// own work per frame) and into the offscreen renderer (the same frame rasterised in software).
// And one frame of the machine under a mega-win celebration: the amount counting in large
// digits and the full coin shower.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "Data/BuildSettings.h"
#include "Data/DataCenter.h"
#include "Network/SpinAPIs.h"
#include "Scene/GameScene/SlotsLayer/ClassicSlots.h"
#include "Scene/GameScene/SlotsLayer/DisplayScreen.h"
#include "Scene/GameScene/SlotsLayer/SlotsColumn.h"
#include "Scene/GameScene/SlotsLayer/WinStage.h"
#include "Widget/LightNumberLabel.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/graphics/ArchiveKey.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/Scene.h"

namespace {

// Drives a Classic machine through a complete win without a service, sets its reels rolling again,
// and times frames of that state in two renderers. SpinningMachine's constructor feeds a canned
// answer to the machine by the same objects a spin uses, lets it play out, then restarts the
// columns. Both benchmarks share the one machine from machine(), so the second continues from
// wherever the first left it. Each installs its renderer on the shared director before its loop.
constexpr float kFrame = 1.0f / 60.0f;

// One result that wins 400 on a single line: index 1 of each inner matrix array is 2, in step with
// the winLine of [1,1,1]. The credits are the 1234500 coins set in the constructor plus that 400,
// giving 1234900.
const char* const kWinningAnswer =
    R"({"status":"ok","result":{"data":[{"matrix":[[6,2,7],[3,2,7],[7,2,5]],"total_win":400,"win":400,)"
    R"("combinations":[{"winLine":[1,1,1],"lineChoose":[1,1,1],"win":400}]}],)"
    R"("account":{"credits":1234900,"is_level_up":false,"level_up_bonus":0}}})";

const char* const kMegaWinAnswer =
    R"({"status":"ok","result":{"data":[{"matrix":[[2,1,6],[3,1,5],[4,1,2]],"total_win":25000000,)"
    R"("win":25000000,"combinations":[{"winLine":[1,1,1],"lineChoose":[1,1,1],"win":25000000}]}],)"
    R"("account":{"credits":26234400,"is_level_up":false,"level_up_bonus":0},)"
    R"("win_type":{"BIG_WIN":25000000,"SUPER_WIN":25000000,"MEGA_WIN":25000000}}})";

// The Classic machine on a running scene, the answer `body` played out for `seconds`.
ClassicSlots* playedMachine(const char* body, float seconds) {
    engine::setLogToStderr(std::getenv("SLOTS_BENCH_LOG") != nullptr);
    const char* assets = std::getenv("LANTERNA_ASSET_DIR");
    engine::FileUtils::shared().setSearchPaths({std::string(assets && *assets ? assets : LANTERNA_BENCH_ASSETS) + "/"});
    if (const auto key = engine::parseArchiveKey(BuildSettings::textureKey())) {
        engine::SpriteFrameCache::shared().setArchiveKey(*key);
    }
    engine::Director& director = engine::Director::shared();
    director.setFrameSize({960, 640});
    director.setDesignResolutionSize(960, 640, engine::ResolutionPolicy::ShowAll);
    DataCenter& player = *DataCenter::getInstance();
    player.m_coin = 1234500;
    player.m_bets = {100, 200, 500};
    engine::Scene* scene = engine::Scene::create();
    director.runWithScene(scene);
    ClassicSlots* machine = ClassicSlots::create(nullptr);
    if (!machine) {
        return nullptr;
    }
    machine->setPosition(480, 320);
    scene->addChild(machine);
    for (SlotsColumn* column : machine->m_columns) {
        column->start();
    }
    machine->m_isSpinning = true;
    machine->m_spinTotalBet = machine->totalBetPerSpin();
    ClassicAPI* answer = ClassicAPI::create(machine, machine->getBet());
    machine->m_spinAPI = answer;
    answer->decodeAnswer(body);
    machine->requestFinished(answer);
    director.runFor(seconds);
    return machine;
}

// The machine after a winning spin, its reels rolling again with the win still lit.
class SpinningMachine {
public:
    SpinningMachine() {
        m_machine = playedMachine(kWinningAnswer, 2.0f);
        if (!m_machine) {
            return;
        }
        m_machine->m_displayScreen->setMsg("Good Luck");
        m_machine->m_winLabel->setNumber(5000000, true, 60.0f);
        for (SlotsColumn* column : m_machine->m_columns) {
            column->start();
        }
        engine::Director::shared().runFrames(10);
    }

    // Checks more than creation: a machine whose effect layer does not hold exactly three children
    // after the win also counts as not ready. The null test has to come first.
    bool ready() const { return m_machine && m_machine->m_effectLayer->getChildrenCount() == 3; }
    // Dereferences m_machine and its first column unchecked, so call it after ready() has returned
    // true.
    float reelOffset() const { return m_machine->m_columns[0]->m_offset; }

private:
    ClassicSlots* m_machine = nullptr;
};

// The machine a second into a mega win's celebration, the shower at its fullest.
class CelebratingMachine {
public:
    CelebratingMachine() { m_machine = playedMachine(kMegaWinAnswer, 2.3f); }

    bool ready() const { return m_machine && m_machine->m_winStage->celebration(); }
    // A new celebration whenever the last one has landed, so every frame measured counts and showers.
    void keepCelebrating() {
        const WinCelebration* shown = m_machine->m_winStage->celebration();
        if (!shown || !shown->isCounting()) {
            m_machine->m_winStage->celebrate(WinTier::Mega, 25000000, 1, m_machine->m_winLabel);
            engine::Director::shared().runFor(1.0f);
        }
    }

private:
    ClassicSlots* m_machine = nullptr;
};

SpinningMachine& machine() {
    static SpinningMachine shared;
    return shared;
}

void BM_SpinningMachineNullRenderer(benchmark::State& state) {
    if (!machine().ready()) {
        state.SkipWithError("the machine could not be built (is the art built?)");
        return;
    }
    engine::Director& director = engine::Director::shared();
    director.setRenderer(nullptr);
    // Taken before the loop, to be compared with the offset after it.
    const float start = machine().reelOffset();
    for (auto _ : state) {
        director.drawFrame(kFrame);
    }
    state.counters["draws"] = static_cast<double>(director.getRenderer().drawCount());
    // Shows that the frames really had rolling reels. Just the two end values are compared, so an
    // offset that came back to exactly its start would read 0.
    state.counters["moved"] = start != machine().reelOffset() ? 1 : 0;
}
BENCHMARK(BM_SpinningMachineNullRenderer)->Unit(benchmark::kMicrosecond);

void BM_SpinningMachineOffscreenRenderer(benchmark::State& state) {
    if (!machine().ready()) {
        state.SkipWithError("the machine could not be built (is the art built?)");
        return;
    }
    engine::Director& director = engine::Director::shared();
    // Has the same 960x640 size as the director's frame set up in SpinningMachine.
    engine::OffscreenRenderer renderer(960, 640);
    director.setRenderer(&renderer);
    for (auto _ : state) {
        director.drawFrame(kFrame);
    }
    state.counters["draws"] = static_cast<double>(renderer.drawCount());
    // The director holds a pointer to the local renderer, so it is detached before that renderer
    // is destroyed on return.
    director.setRenderer(nullptr);
}
BENCHMARK(BM_SpinningMachineOffscreenRenderer)->Unit(benchmark::kMicrosecond);

CelebratingMachine& celebrating() {
    static CelebratingMachine shared;
    return shared;
}

void BM_MegaCelebrationNullRenderer(benchmark::State& state) {
    if (!celebrating().ready()) {
        state.SkipWithError("the celebration could not be built (is the art built?)");
        return;
    }
    engine::Director& director = engine::Director::shared();
    director.setRenderer(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        celebrating().keepCelebrating();
        state.ResumeTiming();
        director.drawFrame(kFrame);
    }
    state.counters["draws"] = static_cast<double>(director.getRenderer().drawCount());
}
BENCHMARK(BM_MegaCelebrationNullRenderer)->Unit(benchmark::kMicrosecond);

void BM_MegaCelebrationOffscreenRenderer(benchmark::State& state) {
    if (!celebrating().ready()) {
        state.SkipWithError("the celebration could not be built (is the art built?)");
        return;
    }
    engine::Director& director = engine::Director::shared();
    engine::OffscreenRenderer renderer(960, 640);
    director.setRenderer(&renderer);
    for (auto _ : state) {
        state.PauseTiming();
        celebrating().keepCelebrating();
        state.ResumeTiming();
        director.drawFrame(kFrame);
    }
    state.counters["draws"] = static_cast<double>(renderer.drawCount());
    director.setRenderer(nullptr);
}
BENCHMARK(BM_MegaCelebrationOffscreenRenderer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
