#include "BenchGame.h"

#include <cstdlib>
#include <fstream>

#include "Data/BuildSettings.h"
#include "Scene/GameApplication.h"
#include "engine/base/FileUtils.h"
#include "engine/base/SettingsStore.h"
#include "engine/director/Director.h"
#include "engine/graphics/ArchiveKey.h"
#include "engine/graphics/SpriteFrameCache.h"

void prepareBenchPlayer(const std::string& folder, const std::string& accountUrl, int width, int height) {
    const std::string config = folder + "lanterna.json";
    std::ofstream(config) << R"({"account_url": ")" << accountUrl << R"("})";
    BuildSettings::load(config);
    engine::FileUtils& files = engine::FileUtils::shared();
    files.setWritablePath(folder + "player");
    const char* assets = std::getenv("LANTERNA_ASSET_DIR");
    files.setSearchPaths({std::string(assets && *assets ? assets : LANTERNA_BENCH_ASSETS) + "/"});
    if (const auto key = engine::parseArchiveKey(BuildSettings::textureKey())) {
        engine::SpriteFrameCache::shared().setArchiveKey(*key);
    }
    engine::SettingsStore& store = engine::SettingsStore::shared();
    for (const char* step :
         {"prev_guide", "next_guide", "bet_add_guide", "bet_reduce_guide", "spin_guide", "guide_finished"}) {
        store.setBool(step, true);
    }
    store.flush();
    engine::Director& director = engine::Director::shared();
    director.setFrameSize({static_cast<float>(width), static_cast<float>(height)});
    const engine::Size design = GameApplication::designSizeFor({static_cast<float>(width), static_cast<float>(height)});
    director.setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::ShowAll);
}
