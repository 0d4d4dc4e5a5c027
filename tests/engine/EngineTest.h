// Fixture for engine suites: every test starts and ends with a fresh director (no scene, empty
// scheduler, drained pool), and can run a scene in one call.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine::testing {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { Director::shared().reset(); }
    void TearDown() override { Director::shared().reset(); }

    static Director& director() { return Director::shared(); }

    // A new scene, running.
    static Scene* runScene() {
        Scene* scene = Scene::create();
        director().runWithScene(scene);
        return scene;
    }
};

// A node that notes its name in a shared list whenever it is drawn.
class DrawRecorder : public Node {
public:
    static DrawRecorder* create(std::vector<std::string>* drawn, std::string name) {
        DrawRecorder* node = createAutoreleased<DrawRecorder>();
        node->m_drawn = drawn;
        node->m_name = std::move(name);
        return node;
    }
    void draw(Renderer&, const AffineTransform&) override { m_drawn->push_back(m_name); }

private:
    std::vector<std::string>* m_drawn = nullptr;
    std::string m_name;
};

}  // namespace engine::testing
