#include "SlotsTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "Data/BuildSettings.h"
#include "Scene/GameScene/SlotsLayer/SlotsColumn.h"
#include "engine/base/FileUtils.h"
#include "engine/graphics/ArchiveKey.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/graphics/TextureCache.h"

namespace slots_testing {

bool openTheArt() {
    const char* assets = std::getenv("LANTERNA_ASSET_DIR");
    const auto key = engine::parseArchiveKey(BuildSettings::textureKey());
    // All checks come before the first change to shared state, so a false return leaves the search
    // path, key and resolution as they were.
    if (!assets || !std::filesystem::exists(std::filesystem::path(assets) / "ui") || !key) {
        return false;
    }
    engine::FileUtils::shared().setSearchPaths({std::string(assets) + "/"});
    engine::SpriteFrameCache::shared().setArchiveKey(*key);
    engine::Director::shared().setDesignResolutionSize(960, 640, engine::ResolutionPolicy::ShowAll);
    return true;
}

void closeTheArt() {
    engine::SpriteFrameCache::shared().removeSpriteFrames();
    engine::TextureCache::shared().removeAllTextures();
    engine::FileUtils::shared().setSearchPaths({});
}

void SlotsSceneTest::SetUp() {
    director().reset();
    // A fatal failure here leaves m_scene null and skips the test body, but gtest still calls
    // TearDown.
    ASSERT_TRUE(openTheArt()) << "the art is not built";
    m_scene = engine::Scene::create();
    director().runWithScene(m_scene);
}

void SlotsSceneTest::TearDown() {
    director().reset();
    closeTheArt();
}

std::map<int, WheelImageData> symbolImages(const std::string& key, int pictures) {
    std::map<int, WheelImageData> images;
    // Ids start at 1, which leaves 0 free for symbolOf's "none".
    for (int id = 1; id <= pictures; ++id) {
        images[id] = {key + "_item_" + std::to_string(id) + ".png", 0};
    }
    return images;
}

int symbolOf(const SlotsColumn& column, const SlotsItem& cell) {
    const engine::SpriteFrame* frame = cell.m_symbol->getSpriteFrame();
    const engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    for (const auto& [id, image] : column.m_images) {
        if (frame && (frames.spriteFrameByName(image.image) == frame ||
                      frames.spriteFrameByName(SlotsItem::blurredFrameName(image.image)) == frame)) {
            return id;
        }
    }
    return 0;
}

std::vector<int> visibleColumn(const SlotsColumn& column) {
    std::vector<int> rows(static_cast<std::size_t>(column.m_rows), 0);
    const float bottom = -column.getContentOffset().y;
    for (const SlotsItem* cell : column.m_cells) {
        const float centre = cell->getPositionY() - bottom;
        // Floor, not a plain cast: with rows 100 high, a centre at -50 gives -1 and is skipped,
        // where truncation would give 0 and count it in the bottom row.
        const int fromBottom = static_cast<int>(std::floor(centre / column.m_cellHeight));
        if (fromBottom < 0 || fromBottom >= column.m_rows) {
            continue;
        }
        // Rows are counted from the bottom but returned from the top: with 3 rows, fromBottom 0
        // lands at index 2. A row no cell falls in stays 0.
        rows[static_cast<std::size_t>(column.m_rows - 1 - fromBottom)] = symbolOf(column, *cell);
    }
    return rows;
}

}  // namespace slots_testing
