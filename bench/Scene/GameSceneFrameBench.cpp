// One frame of the whole game scene while its machine spins: top bar with its count-down,
// tournament panel with its clock, winner ticker scrolling a line, and the machine's reels
// rolling, drawn into the null renderer (the game's own work per frame). The services are not
// there: their requests fail quietly and are retried on their own schedules.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "Data/BuildSettings.h"
#include "Data/DataCenter.h"
#include "Network/MatchCenter.h"
#include "Network/NotificationInfo.h"
#include "Scene/GameScene/GameScene.h"
#include "Scene/GameScene/PromptBox.h"
#include "Scene/GameScene/SlotsLayer/SlotsColumn.h"
#include "Scene/GameScene/SlotsLayer/SlotsMachineLayer.h"
#include "Scene/GameScene/TopBar.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/SettingsStore.h"
#include "engine/director/Director.h"
#include "engine/graphics/ArchiveKey.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/scene/Scene.h"

namespace {

// Builds one game scene on the first call to game(), then times how long the director takes to
// draw it frame by frame. SpinningGame's constructor does the set-up in order: asset paths and
// archive key, director sizes, player data, then the scene, and last the win message and the
// reels. The benchmark asks ready() before anything else, since a scene that did not come up
// leaves m_game null. Because the director and the scene are shared, every measured frame carries
// on from the one before it.
constexpr float kFrame = 1.0f / 60.0f;

class SpinningGame {
public:
    SpinningGame() {
        engine::setLogToStderr(std::getenv("SCENE_BENCH_LOG") != nullptr);
        const char* assets = std::getenv("LANTERNA_ASSET_DIR");
        // An unset or empty LANTERNA_ASSET_DIR falls back to the path compiled in as
        // LANTERNA_BENCH_ASSETS.
        engine::FileUtils::shared().setSearchPaths(
            {std::string(assets && *assets ? assets : LANTERNA_BENCH_ASSETS) + "/"});
        if (const auto key = engine::parseArchiveKey(BuildSettings::textureKey())) {
            engine::SpriteFrameCache::shared().setArchiveKey(*key);
        }
        BuildSettings::set("account_url", "http://127.0.0.1:9/");
        engine::Director& director = engine::Director::shared();
        director.setFrameSize({1280, 720});
        director.setDesignResolutionSize(1136, 640, engine::ResolutionPolicy::ShowAll);
        // No log-in runs here, so the player's data is filled in by hand, and before
        // GameScene::scene() is called below.
        DataCenter& player = *DataCenter::getInstance();
        player.m_playerId = "7";
        player.m_coin = 1234500;
        player.m_level = 9;
        player.m_experience = 300;
        player.m_levelMaxXp = 900;
        player.m_bets = {100, 200, 500};
        player.m_classicSlotsApi = "http://127.0.0.1:9";
        player.m_slotsOrder = {{101, ""}, {102, ""}};
        engine::SettingsStore::shared().setBool(GameScene::kGuideFinishedKey, true);
        director.runWithScene(GameScene::scene());
        director.runFor(1.0f);
        // Relies on the GameScene being the first child of the running scene; another type there
        // makes the cast give null.
        m_game = dynamic_cast<GameScene*>(director.getRunningScene()->getChildren().front());
        // The tests run left to right, so m_game is checked before it is used; a missing machine
        // or top bar also makes ready() false.
        if (!m_game || !m_game->getSlotsLayer()->m_nowSlot || !m_game->getTopBar()) {
            m_game = nullptr;
            return;
        }
        NotificationInfo win;
        win.lastWinId = 1;
        win.lastWin.win = 2500000;
        win.player.valid = true;
        win.player.name = "Zoe";
        m_game->getTopBar()->getPromptBox()->showMessage(win);
        // The columns are started directly, without a spin request, so their rolling does not wait
        // on a service.
        for (SlotsColumn* column : m_game->getSlotsLayer()->m_nowSlot->m_columns) {
            column->start();
        }
        director.runFrames(30);
    }

    bool ready() const { return m_game != nullptr; }

private:
    GameScene* m_game = nullptr;
};

// The library may call a benchmark function several times to settle its iteration count; the
// static keeps the costly set-up to one run, outside the timed loop.
SpinningGame& game() {
    static SpinningGame shared;
    return shared;
}

void BM_GameSceneFrameNullRenderer(benchmark::State& state) {
    if (!game().ready()) {
        state.SkipWithError("the game scene could not be built (is the art built?)");
        return;
    }
    engine::Director& director = engine::Director::shared();
    director.setRenderer(nullptr);
    for (auto _ : state) {
        director.drawFrame(kFrame);
    }
    state.counters["draws"] = static_cast<double>(director.getRenderer().drawCount());
}
BENCHMARK(BM_GameSceneFrameNullRenderer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
