// Shared ground of the slot-play suites: a fresh director with a running scene, the built art on
// the search path (protected sheets open with the build's key), a machine atlas loaded, and
// helpers that read what a reel shows.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Network/WheelImageData.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

class SlotsColumn;
class SlotsItem;

namespace slots_testing {

// The built art on the search path with the build's archive key; false when it is not built.
bool openTheArt();
void closeTheArt();

class SlotsSceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static engine::Director& director() { return engine::Director::shared(); }
    engine::Scene* scene() const { return m_scene; }

private:
    engine::Scene* m_scene = nullptr;
};

// The picture map of a machine: id -> "<key>_item_<id>.png", level 0.
std::map<int, WheelImageData> symbolImages(const std::string& key, int pictures);

// The symbol ids a reel shows, top row first, read from the cells inside its window by their
// pictures (a cell whose centre lies inside a row counts for that row).
std::vector<int> visibleColumn(const SlotsColumn& column);
// The symbol id whose picture `cell` shows (0 for none of the reel's).
int symbolOf(const SlotsColumn& column, const SlotsItem& cell);

}  // namespace slots_testing
