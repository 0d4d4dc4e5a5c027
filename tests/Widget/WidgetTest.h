// Fixture of the toolkit suites: a fresh director on a 960 x 640 design area, the built art
// (fonts, sheets) and a scratch folder on the search path, a running scene, and drawing into
// the offscreen renderer with pixel reads.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GraphicsFixtures.h"
#include "engine/math/Geometry.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/Scene.h"

class WidgetTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 640;
    static constexpr engine::Color4B kBlack{0, 0, 0, 255};

    void SetUp() override;
    void TearDown() override;

    engine::Scene* scene() const { return m_scene; }
    // Draws the running scene (time does not move) and reads pixel (x, y), bottom-left origin.
    engine::Color4B drawnAt(int x, int y);
    void drawFrame();
    engine::Color4B pixelAt(int x, int y) const { return m_renderer.pixelAt(x, y); }
    // Loads one of the built sprite sheets, e.g. "ui/slotsmachine.plist".
    static void loadSheet(const std::string& plist);
    // A sheet "test_sheet.plist" whose frames are solid pictures of the given colours and size.
    void writeSheet(const std::vector<std::pair<std::string, engine::Color4B>>& frames, int width, int height);
    void savePng(const std::string& name) const;

    testing_graphics::ScratchFolder m_folder;
    engine::OffscreenRenderer m_renderer{kWidth, kHeight};

private:
    std::vector<std::string> m_previousSearchPaths;
    engine::Scene* m_scene = nullptr;
};

// Channels within `tolerance` of each other (blending rounds).
::testing::AssertionResult colorNear(const engine::Color4B& actual, const engine::Color4B& expected, int tolerance = 3);
