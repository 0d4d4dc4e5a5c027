// What the dialog suites share: a 960 x 640 window running a scene with the built art loaded,
// a silent audio engine that records effects, a layer standing for the game scene that notes
// every key it hears with the dialog-open flag of that moment, calls to the platform shell,
// and ways to press keys, touch points and find what a dialog shows.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../Network/NetworkTestSupport.h"
#include "../Platform/RecordingShell.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/graphics/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ButtonControl.h"

// A keypad layer of the scene under the dialogs.
class KeyRecorder : public engine::Layer {
public:
    static KeyRecorder* create();
    bool init() override;
    void keypadPress(int keyCode) override;

    struct Heard {
        int keyCode;
        bool dialogShowing;
    };
    std::vector<Heard> heard;
};

class DialogTest : public NetworkTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static engine::Director& director() { return engine::Director::shared(); }
    // Waits in wall-clock time, without stepping frames, until `condition` holds: for work on
    // real threads while game time must stand still (a dialog that closes by itself).
    static bool waitWithoutFrames(const std::function<bool()>& condition, double seconds = 5.0);
    // Waits so for a transfer to end, then delivers its result in one frame.
    static bool finishTransfer(GGHTTPRequest* request);
    // A key from the remote, delivered in the next frame as the shell would.
    static void press(int keyCode);
    // A touch that starts and ends at a design point, delivered in the next frame.
    static void tap(const engine::Vec2& point);
    // The centre of a node, in design points.
    static engine::Vec2 centreOf(const engine::Node* node);
    // Every label under `root` (depth first, in child order) and the buttons.
    static std::vector<engine::Label*> labelsUnder(const engine::Node* root);
    static std::vector<engine::ButtonControl*> buttonsUnder(const engine::Node* root);
    // The sheet frame name a button shows in its normal state, or empty.
    static std::string buttonFrameName(const engine::ButtonControl* button);
    // The sheet frame name a sprite shows, or empty.
    static std::string spriteFrameName(const engine::Node* sprite);
    // Player "42", ninth in the tournament with a win of 10: the standings the dialogs that
    // open from the tournament panel read.
    static void rankPlayerNinth();
    // Draws the running scene offscreen and writes it as shots/<name>.png in the working folder.
    void writeScreenshot(const std::string& name) const;
    std::vector<std::string> playedEffects() const {
        return {m_audio->playedEffects().begin(), m_audio->playedEffects().end()};
    }

    engine::Scene* m_scene = nullptr;
    KeyRecorder* m_sceneKeys = nullptr;
    engine::SilentAudioEngine* m_audio = nullptr;
    std::vector<ShellCall> m_shellCalls;
};
