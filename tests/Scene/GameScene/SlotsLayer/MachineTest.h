// The fixture of the machine suites: the slot scene of SlotsSceneTest, a fresh player state
// pointed at a real loopback server whose answers the test scripts, a settings store in a
// temporary folder, the silent audio engine (which keeps what was played), and helpers that
// write spin answers and follow a spin frame by frame.
#pragma once

#include <json/value.h>

#include <memory>
#include <string>
#include <vector>

#include "HttpTestServer.h"
#include "Scene/GameScene/SlotsLayer/BasicSlots.h"
#include "Scene/GameScene/SlotsLayer/SlotsColumn.h"
#include "SlotsTestSupport.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/base/Log.h"

namespace slots_testing {

using Matrix = std::vector<std::vector<int>>;

// One result of a spin answer.
Json::Value result(const Matrix& matrix, int totalWin = 0, int win = 0);
// Adds the winning line `winLine` (a row per reel) with `lineChoose` to `result`.
Json::Value& addLine(Json::Value& result, std::vector<int> winLine, std::vector<int> lineChoose, int win);
// An accepted answer holding `results` and the balance `credits`.
Json::Value answer(const std::vector<Json::Value>& results, long long credits);
std::string text(const Json::Value& value);

class MachineTest : public SlotsSceneTest {
public:
    static constexpr long long kStartCoins = 100000;
    static constexpr int kFirstBet = 10;

protected:
    void SetUp() override;
    void TearDown() override;

    // The machine of class M, created as the selector would and put on the scene.
    template <class M>
    M* addMachine() {
        M* machine = M::create(nullptr);
        EXPECT_NE(machine, nullptr);
        if (machine) {
            machine->setPosition(480, 320);
            scene()->addChild(machine);
            director().runFrames(1);
        }
        return machine;
    }

    // The answer of the game-play service for `game` ("lanternaClassic" ...).
    void scriptSpin(const std::string& game, const Json::Value& body);
    // A held answer waits for m_server->releaseHeldAnswers().
    void scriptSpin(const std::string& game, const std::string& body, int status = 200, bool held = false);
    // Steps frames until the machine's request has been answered (it is then no longer held);
    // the frame count at that moment.
    uint64_t awaitAnswer(const BasicSlots& machine);
    // Steps frames until `condition`, at most `frames`; the number of frames stepped, or -1.
    template <class Condition>
    int framesUntil(Condition condition, int frames = 600) {
        for (int stepped = 0; stepped <= frames; ++stepped) {
            if (condition()) {
                return stepped;
            }
            director().runFrames(1);
        }
        return -1;
    }
    // Frames until every reel rests and the spin cycle is over.
    int awaitIdle(const BasicSlots& machine, int frames = 1200);
    // The WIN box once the count-up of a win below the celebrated tiers has landed.
    long long countedWin(const BasicSlots& machine);

    std::size_t played(const std::string& effect) const;
    std::size_t effectsOnLayer(const BasicSlots& machine) const;
    // A node of class T anywhere under the running scene, or null.
    template <class T>
    T* findInScene() const {
        return findUnder<T>(scene());
    }
    template <class T>
    static T* findUnder(engine::Node* node) {
        for (engine::Node* child : node->getChildren()) {
            if (T* found = dynamic_cast<T*>(child)) {
                return found;
            }
            if (T* found = findUnder<T>(child)) {
                return found;
            }
        }
        return nullptr;
    }

    std::unique_ptr<HttpTestServer> m_server;
    engine::SilentAudioEngine* m_audio = nullptr;
    std::unique_ptr<engine::LogCapture> m_log;
    std::string m_directory;
};

}  // namespace slots_testing
