// Fixture for engine suites: every test has a director of its own (no scene, an empty context),
// can run a scene in one call, and leaves the pool drained.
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
    // The scenes end while what the test's callbacks write to still exists.
    void TearDown() override { m_director.reset(); }

    Director& director() { return m_director; }

    // A new scene, running.
    Scene* runScene() {
        Scene* scene = Scene::create();
        m_director.runWithScene(scene);
        return scene;
    }

private:
    Director m_director;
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
