// Keypad dispatch: keys go to the keypad-enabled layers of the running scene, to a snapshot
// taken when the key arrives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/scene/KeypadDispatcher.h"
#include "engine/scene/Layer.h"

namespace engine::testing {
namespace {

// Sends key codes through the director's keypad dispatcher and compares who heard them, in order.
// Test layers append "name:code" to a list owned by the fixture and can then run a callback, which
// lets a test change the scene in the middle of a delivery. Keys go out either at once with
// dispatchKey or through queueKey, which holds them until a frame runs.
class KeyLayer : public Layer {
public:
    static KeyLayer* create(std::vector<std::string>* heard, std::string name) {
        KeyLayer* layer = createAutoreleased<KeyLayer>();
        layer->m_heard = heard;
        layer->m_name = std::move(name);
        layer->setKeypadEnabled(true);
        return layer;
    }
    void keypadPress(int code) override {
        // Noted before the callback runs, so the list shows this key ahead of anything the
        // callback sets off.
        m_heard->push_back(m_name + ":" + std::to_string(code));
        if (onKey) {
            onKey(code);
        }
    }
    std::function<void(int)> onKey;

private:
    std::vector<std::string>* m_heard = nullptr;
    std::string m_name;
};

class KeypadDispatcherTest : public EngineTest {
protected:
    KeypadDispatcher& keypad() { return director().getContext().keypadDispatcher(); }
    void press(int keyCode) { keypad().dispatchKey(director().getRunningScene(), keyCode); }
    std::vector<std::string> heard;
};

TEST_F(KeypadDispatcherTest, KeyOpeningADialogIsNotDeliveredToIt) {
    Scene* scene = runScene();
    KeyLayer* game = KeyLayer::create(&heard, "game");
    scene->addChild(game);
    game->onKey = [&](int code) {
        if (code == keys::kBack) {
            scene->addChild(KeyLayer::create(&heard, "dialog"), 10);
        }
    };

    press(keys::kBack);
    EXPECT_EQ(heard, std::vector<std::string>{"game:4"});
    press(keys::kCenter);
    EXPECT_EQ(heard, (std::vector<std::string>{"game:4", "game:23", "dialog:23"}));
}

TEST_F(KeypadDispatcherTest, LayerRemovedDuringDeliveryHearsNothingMore) {
    Scene* scene = runScene();
    KeyLayer* first = KeyLayer::create(&heard, "first");
    KeyLayer* second = KeyLayer::create(&heard, "second");
    scene->addChild(first);
    scene->addChild(second);
    first->onKey = [&](int) { second->removeFromParent(); };
    press(keys::kLeft);
    EXPECT_EQ(heard, std::vector<std::string>{"first:21"});
}

TEST_F(KeypadDispatcherTest, OnlyEnabledLayersOfTheRunningSceneHearKeys) {
    Scene* scene = runScene();
    KeyLayer* enabled = KeyLayer::create(&heard, "enabled");
    KeyLayer* disabled = KeyLayer::create(&heard, "disabled");
    disabled->setKeypadEnabled(false);
    KeyLayer* offScene = KeyLayer::create(&heard, "off-scene");
    scene->addChild(enabled);
    scene->addChild(disabled);
    press(keys::kUp);
    EXPECT_EQ(heard, std::vector<std::string>{"enabled:19"});

    // Switched on while running, and off again.
    heard.clear();
    disabled->setKeypadEnabled(true);
    enabled->setKeypadEnabled(false);
    press(keys::kDown);
    EXPECT_EQ(heard, std::vector<std::string>{"disabled:20"});
    EXPECT_FALSE(offScene->isRunning());
}

TEST_F(KeypadDispatcherTest, QueuedKeysArriveAtTheStartOfTheNextFrame) {
    Scene* scene = runScene();
    scene->addChild(KeyLayer::create(&heard, "game"));
    std::vector<std::string> order;
    // The callback records how many keys were heard by the time it runs, which shows that the
    // queue is emptied before the scheduler ticks.
    scene->schedule([&](float) { order.push_back("scheduler saw " + std::to_string(heard.size()) + " keys"); }, "t");

    keypad().queueKey(keys::kPlayPause);
    keypad().queueKey(keys::kRight);
    EXPECT_TRUE(heard.empty());
    director().runFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"game:85", "game:22"}));
    EXPECT_EQ(order, std::vector<std::string>{"scheduler saw 2 keys"});
}

TEST_F(KeypadDispatcherTest, KeysDuringAFadeGoToTheIncomingScene) {
    Scene* first = runScene();
    first->addChild(KeyLayer::create(&heard, "old"));
    Scene* second = Scene::create();
    second->addChild(KeyLayer::create(&heard, "new"));
    director().replaceSceneWithFade(second);
    director().runFrames(2);
    ASSERT_TRUE(director().isInTransition());
    press(keys::kCenter);
    EXPECT_EQ(heard, std::vector<std::string>{"new:23"});
}

}  // namespace
}  // namespace engine::testing
