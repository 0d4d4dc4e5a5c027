#include "MachineTest.h"

#include <json/writer.h>

#include <cstdlib>
#include <filesystem>

#include "Data/DataCenter.h"
#include "Network/GGHTTPRequest.h"
#include "Widget/LightNumberLabel.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/SettingsStore.h"

namespace slots_testing {

Json::Value result(const Matrix& matrix, int totalWin, int win) {
    Json::Value value(Json::objectValue);
    Json::Value columns(Json::arrayValue);
    for (const std::vector<int>& column : matrix) {
        Json::Value rows(Json::arrayValue);
        for (int symbol : column) {
            rows.append(symbol);
        }
        columns.append(rows);
    }
    value["matrix"] = columns;
    value["total_win"] = totalWin;
    value["win"] = win;
    value["combinations"] = Json::Value(Json::arrayValue);
    return value;
}

// Changes the result in place and returns the same reference. An empty winLine or lineChoose
// leaves its key out of the line, since the array only comes into being with the first append.
Json::Value& addLine(Json::Value& result, std::vector<int> winLine, std::vector<int> lineChoose, int win) {
    Json::Value line(Json::objectValue);
    for (int row : winLine) {
        line["winLine"].append(row);
    }
    for (int chosen : lineChoose) {
        line["lineChoose"].append(chosen);
    }
    line["win"] = win;
    result["combinations"].append(line);
    return result;
}

Json::Value answer(const std::vector<Json::Value>& results, long long credits) {
    Json::Value value(Json::objectValue);
    value["status"] = "ok";
    Json::Value& body = value["result"];
    body["data"] = Json::Value(Json::arrayValue);
    for (const Json::Value& one : results) {
        body["data"].append(one);
    }
    // The cast picks one of JsonCpp's integer constructors; a plain long long can be ambiguous
    // where Int64 is a long.
    body["account"]["credits"] = static_cast<Json::Int64>(credits);
    body["account"]["is_level_up"] = false;
    body["account"]["level_up_bonus"] = 0;
    return value;
}

std::string text(const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, value);
}

void MachineTest::SetUp() {
    SlotsSceneTest::SetUp();
    // mkdtemp overwrites the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/lanterna-slots-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_directory = std::string(pattern) + "/";
    engine::FileUtils::shared().setWritablePath(m_directory);
    engine::SettingsStore::shared().open(m_directory + engine::SettingsStore::kFileName);
    m_server = std::make_unique<HttpTestServer>();
    DataCenter& player = *DataCenter::getInstance();
    // Assigning a new object clears whatever an earlier test left in the singleton; the fields set
    // below must follow it.
    player = DataCenter();
    player.m_coin = kStartCoins;
    player.m_bets = {kFirstBet, 20, 50, 100, 200};
    player.m_classicSlotsApi = m_server->baseUrl();
    player.m_playerId = "7001";
    player.m_token = "t0k3n";
    auto audio = std::make_unique<engine::SilentAudioEngine>();
    // Ownership moves to the shared engine on the next line, so this raw pointer is good only
    // until TearDown replaces that engine.
    m_audio = audio.get();
    engine::AudioEngine::setShared(std::move(audio));
    m_log = std::make_unique<engine::LogCapture>();
}

void MachineTest::TearDown() {
    // A request still on its way holds itself until its answer is delivered on a frame; the
    // director's reset would drop that frame, and the request with its answer would outlive the
    // test (a leak under AddressSanitizer when the machine is slow).
    m_server->releaseHeldAnswers();
    director().runUntil([] { return GGHTTPRequest::getUndeliveredCount() == 0; }, 10.0);
    m_log.reset();
    SlotsSceneTest::TearDown();
    engine::AudioEngine::setShared(nullptr);
    m_server.reset();
    std::filesystem::remove_all(m_directory);
}

void MachineTest::scriptSpin(const std::string& game, const Json::Value& body) { scriptSpin(game, text(body)); }

void MachineTest::scriptSpin(const std::string& game, const std::string& body, int status, bool held) {
    ScriptedAnswer scripted;
    scripted.status = status;
    scripted.body = body;
    scripted.held = held;
    m_server->script("/app/" + game + ".spin", scripted);
}

// A timeout after 10 seconds fails the test but does not stop it; the frame count is returned all
// the same.
uint64_t MachineTest::awaitAnswer(const BasicSlots& machine) {
    EXPECT_TRUE(director().runUntil([&] { return !machine.m_spinAPI; }, 10.0)) << "no answer came";
    return director().getTotalFrames();
}

long long MachineTest::countedWin(const BasicSlots& machine) {
    director().runFor(BasicSlots::kWinCountSeconds);
    return machine.m_winLabel->getNumber();
}

// The spin flag alone is not enough: the request must be gone and every column stopped. Returns -1
// when the frames run out, so callers assert that it is at least 0.
int MachineTest::awaitIdle(const BasicSlots& machine, int frames) {
    return framesUntil(
        [&] {
            if (machine.m_isSpinning || machine.m_spinAPI) {
                return false;
            }
            for (const SlotsColumn* column : machine.m_columns) {
                if (!column->m_isRollStoped) {
                    return false;
                }
            }
            return true;
        },
        frames);
}

// Counts since SetUp, as the list is not cleared between spins.
std::size_t MachineTest::played(const std::string& effect) const {
    std::size_t count = 0;
    for (const std::string& name : m_audio->playedEffects()) {
        count += name == effect ? 1 : 0;
    }
    return count;
}

std::size_t MachineTest::effectsOnLayer(const BasicSlots& machine) const {
    return machine.m_effectLayer->getChildrenCount();
}

}  // namespace slots_testing
