#include "SceneTestSupport.h"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <filesystem>

#include "Data/BuildSettings.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/events/NotificationCenter.h"
#include "engine/graphics/ArchiveKey.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/graphics/TextureCache.h"
#include "engine/scene/Scene.h"

void SceneTest::SetUp() {
    NetworkTest::SetUp();
    const char* assets = std::getenv("LANTERNA_ASSET_DIR");
    // The null test comes first because a path cannot be built from a null pointer. A failed
    // ASSERT leaves SetUp at once, so the settings below stay untouched.
    ASSERT_TRUE(assets && std::filesystem::exists(std::filesystem::path(assets) / "ui")) << "the art is built first";
    engine::FileUtils::shared().setSearchPaths({std::string(assets) + "/"});
    const auto key = engine::parseArchiveKey(BuildSettings::textureKey());
    ASSERT_TRUE(key);
    engine::SpriteFrameCache::shared().setArchiveKey(*key);
    engine::TextureCache::shared().setCompressedTexturesPremultiplied(true);
    BuildSettings::set("account_url", m_server.baseUrl() + "/");
    BuildSettings::set("device_id", "device-1");
    BuildSettings::set("facebook_token", "");
    engine::setClock(&m_clock);
    director().reset();
    director().setFrameSize({960, 640});
    director().setDesignResolutionSize(960, 640, engine::ResolutionPolicy::ShowAll);
}

void SceneTest::TearDown() {
    // A held answer would keep its request undelivered, and settle would then wait out its full
    // ten seconds and fail.
    m_server.releaseHeldAnswers();
    settle();
    director().reset();
    engine::NotificationCenter::shared().removeEverything();
    // The engine was given a pointer to a member of this fixture, so it must be dropped before the
    // fixture is destroyed.
    engine::setClock(nullptr);
    NetworkTest::TearDown();
}

void SceneTest::play(float seconds) {
    // Adding a half rounds to the nearest frame, so a product just under a whole number does not
    // lose one: 0.1 s gives 6 frames.
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) {
        // Whole milliseconds that keep 60 frames at exactly one second.
        ++m_playedFrames;
        // The steps run 16, 17, 17 ms and so on, adding up to 1000 after 60 frames. The counter
        // carries on between calls, so many short plays do not drift.
        m_clock.advanceMilliseconds(m_playedFrames * 1000 / 60 - (m_playedFrames - 1) * 1000 / 60);
        director().runFrames(1);
    }
}

void SceneTest::settle() {
    // Transfers still running would outlive the director's scheduler that delivers them. After
    // the game quit no frame runs, so the scheduler is stepped on its own.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const auto busy = [] { return GGHTTPRequest::getUndeliveredCount() > 0 || GGHTTPRequest::getCancelledInFlightCount() > 0; };
    while (busy() && std::chrono::steady_clock::now() < deadline) {
        director().getContext().scheduler().update(1.0f / 60.0f);
        std::this_thread::yield();
    }
    EXPECT_EQ(GGHTTPRequest::getUndeliveredCount(), 0);
    EXPECT_EQ(GGHTTPRequest::getCancelledInFlightCount(), 0u);
}

bool SceneTest::runUntilLogged(const engine::LogCapture& log, const std::string& text, double seconds) {
    return director().runUntil([&] { return log.contains(text); }, seconds);
}

bool SceneTest::runUntilLoggedTimes(const engine::LogCapture& log, const std::string& text, std::size_t times) {
    return director().runUntil([&] { return log.count(text) >= times; }, 5.0);
}

std::string SceneTest::loginAnswer(int versionMustLast, int versionAvailable) const {
    return R"({"status": "ok", "playerId": 42, "token": "tok", "credits": 5000, "level": 3,
      "experience": 50, "level_max_xp": 200, "name": "Guest",
      "app": {"version_available": )" +
           std::to_string(versionAvailable) + R"(, "version_must_last": )" + std::to_string(versionMustLast) +
           R"(}, "classic_slots_api": ")" + m_server.baseUrl() + R"(",
      "slots_order": [{"slot_id": 101}, {"slot_id": 102}, {"slot_id": 103}]})";
}

// `state` indexes the table above the answer, so it must be 0, 1 or 2. The frozen phase ends 300
// after `endTime`: the default 1000 gives 1300.
std::string SceneTest::matchAnswer(int state, long long tourId, long long endTime, long long now) {
    const char* const states[] = {"MATCHING", "FROZEN", "NONE"};
    return R"({"status": "ok", "match_status": ")" + std::string(states[state]) + R"(", "end_time": )" +
           std::to_string(endTime) + R"(, "current_time": )" + std::to_string(now) +
           R"(, "frozen_end_time": )" + std::to_string(endTime + 300) + R"(, "jackpot": 250000,
      "total_players": 17, "current_tour_id": )" + std::to_string(tourId) + R"(,
      "top_ranks": [], "player_range": []})";
}

// Both ways of logging in get the same answer, and the rank request finds tour 7 in the MATCHING
// state.
void SceneTest::scriptLogIns(int versionMustLast) {
    m_server.script("/player/create", {200, loginAnswer(versionMustLast)});
    m_server.script("/player/login_facebook_mobile", {200, loginAnswer(versionMustLast)});
    m_server.script("/app/match.getRankInfo", {200, matchAnswer(0, 7)});
}

ScriptedAnswer SceneTest::heldAnswer(const std::string& body) {
    ScriptedAnswer answer;
    answer.body = body;
    answer.held = true;
    return answer;
}

ScriptedAnswer SceneTest::brokenAnswer() {
    ScriptedAnswer answer;
    answer.broken = true;
    return answer;
}
