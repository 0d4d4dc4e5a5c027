// What the scene suites share: a fresh player state, settings store and director per test, the
// built art on the search path with its archive key, a 960 x 640 design area, and a loopback
// server that stands in for both game services.
#pragma once

#include <string>

#include "HttpTestServer.h"
#include "NetworkTestSupport.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

class SceneTest : public NetworkTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static engine::Director& director() { return engine::Director::shared(); }

    // The first node of type T among the running scene's children, or null.
    template <class T>
    static T* findInScene();

    // Game time and the device clock move together, one 1/60 s frame at a time.
    void play(float seconds);
    // Runs `scene` holding `node` and returns the node.
    template <class T>
    T* runWith(T* node);

    // Waits until every started request has delivered its result and every cancelled one has
    // ended its transfer. Game
    // time moves on meanwhile: for the end of a test or before starting afresh.
    void settle();
    // Runs frames until the log has a line containing `text` (wall-clock limit for transfers).
    bool runUntilLogged(const engine::LogCapture& log, const std::string& text, double seconds = 5.0);
    // The same, until the line has come `times` times.
    bool runUntilLoggedTimes(const engine::LogCapture& log, const std::string& text, std::size_t times);

    // A log-in answer whose game-play service is this test's server.
    std::string loginAnswer(int versionMustLast = 376, int versionAvailable = 376) const;
    static std::string matchAnswer(int state, long long tourId, long long endTime = 1000, long long now = 400);
    void scriptLogIns(int versionMustLast = 376);
    // Answers that come only after releaseHeldAnswers(), and connections that break off.
    static ScriptedAnswer heldAnswer(const std::string& body);
    static ScriptedAnswer brokenAnswer();

    HttpTestServer m_server;
    engine::ManualClock m_clock{1'700'000'000'000};
    long long m_playedFrames = 0;
};

template <class T>
T* SceneTest::runWith(T* node) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(node);
    director().runWithScene(scene);
    return node;
}

template <class T>
T* SceneTest::findInScene() {
    engine::Scene* scene = director().getRunningScene();
    if (!scene) {
        return nullptr;
    }
    for (engine::Node* child : scene->getChildren()) {
        if (T* found = dynamic_cast<T*>(child)) {
            return found;
        }
    }
    return nullptr;
}
