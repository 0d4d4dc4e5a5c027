// The engine context handed down: a scene gets it from its director, nodes take it when they
// enter; work asked of a node before that waits inside the node (without holding it) and starts
// on entrance; a node that moves to another director's scene takes its work along.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/actions/Actions.h"
#include "engine/scene/EngineContext.h"
#include "engine/scene/Layer.h"

namespace engine::testing {
namespace {

// Notes its destruction, so a test can tell who keeps it alive.
class MortalNode : public Node {
public:
    static MortalNode* create(bool* destroyed) {
        MortalNode* node = createAutoreleased<MortalNode>();
        node->m_destroyed = destroyed;
        return node;
    }
    ~MortalNode() override { *m_destroyed = true; }

private:
    bool* m_destroyed = nullptr;
};

void drainPool() {
    while (AutoreleasePool::shared().size() > 0) {
        AutoreleasePool::shared().drain();
    }
}

class EngineContextTest : public EngineTest {};

struct WaitingCase {
    const char* name;
    std::function<void(Node*, int*)> ask;
};

const WaitingCase kWaitingCases[] = {
    {"action",
     [](Node* n, int* runs) {
         n->runAction(RepeatForever::create(Sequence::create(CallFunc::create([runs] { ++*runs; }), DelayTime::create(0.01f))));
     }},
    {"timer", [](Node* n, int* runs) { n->schedule([runs](float) { ++*runs; }, "tick"); }},
    {"once", [](Node* n, int* runs) { n->scheduleOnce([runs](float) { ++*runs; }, 0.01f, "once"); }},
};

TEST_F(EngineContextTest, WorkAskedBeforeEnteringWaitsAndStartsWithTheScene) {
    for (const WaitingCase& c : kWaitingCases) {
        SCOPED_TRACE(c.name);
        Scene* scene = runScene();
        bool destroyed = false;
        int runs = 0;
        const RefPtr<MortalNode> node(MortalNode::create(&destroyed));
        c.ask(node.get(), &runs);
        EXPECT_EQ(node->getContext(), nullptr);
        director().runFrames(5);
        EXPECT_EQ(runs, 0);

        scene->addChild(node.get());
        EXPECT_EQ(node->getContext(), &director().getContext());
        director().runFrames(3);
        EXPECT_GT(runs, 0);
        director().reset();
    }
}

TEST_F(EngineContextTest, WaitingWorkDoesNotKeepANodeAlive) {
    for (const WaitingCase& c : kWaitingCases) {
        SCOPED_TRACE(c.name);
        bool destroyed = false;
        int runs = 0;
        c.ask(MortalNode::create(&destroyed), &runs);
        drainPool();
        EXPECT_TRUE(destroyed) << "nothing but the pool held it";
        EXPECT_EQ(runs, 0);
    }
}

TEST_F(EngineContextTest, WaitingWorkAnswersQuestionsBeforeEntering) {
    Node* node = Node::create();
    Action* move = MoveBy::create(1.0f, {10, 0});
    move->setTag(7);
    node->runAction(move);
    node->runAction(FadeOut::create(1.0f));
    node->schedule([](float) {}, "tick", 0.5f);
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
    EXPECT_EQ(node->getActionByTag(7), move);
    EXPECT_TRUE(node->isScheduled("tick"));
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    node->cleanup();
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_FALSE(node->isScheduled("tick"));
}

TEST_F(EngineContextTest, ANodeMovedToAnotherDirectorTakesItsWorkAlong) {
    Director other;
    Scene* there = Scene::create();
    other.runWithScene(there);
    Scene* here = runScene();

    int ticks = 0;
    Node* node = Node::create();
    here->addChild(node);
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    node->schedule([&ticks](float) { ++ticks; }, "tick");
    director().runFrames(30);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
    EXPECT_EQ(ticks, 30);

    node->retain();
    node->removeFromParent(false);
    there->addChild(node);
    node->release();
    EXPECT_EQ(node->getContext(), &other.getContext());
    director().runFrames(30);  // the first director no longer moves it
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
    EXPECT_EQ(ticks, 30);
    other.runFrames(30);  // the move goes on where it was, not from the start
    EXPECT_NEAR(node->getPositionX(), 60.0f, 1e-3f);
    EXPECT_EQ(ticks, 60);
    other.reset();
}

TEST_F(EngineContextTest, LayersWithoutASizeCoverTheDesignAreaOfTheSceneTheyEnter) {
    director().setDesignResolutionSize(400, 300, ResolutionPolicy::ShowAll);
    Layer* covering = Layer::create();
    Layer* sized = Layer::create();
    sized->setContentSize({50, 40});
    Scene* scene = runScene();
    scene->addChild(covering);
    scene->addChild(sized);
    EXPECT_EQ(scene->getContentSize(), Size(400, 300));
    EXPECT_EQ(covering->getContentSize(), Size(400, 300));
    EXPECT_EQ(sized->getContentSize(), Size(50, 40));
}

TEST_F(EngineContextTest, KeysGoToTheSceneTheCallerNames) {
    struct KeyLayer : Layer {
        std::vector<int>* heard = nullptr;
        void keypadPress(int code) override { heard->push_back(code); }
    };
    std::vector<int> heard;
    Scene* scene = runScene();
    auto* layer = createAutoreleased<KeyLayer>();
    layer->heard = &heard;
    layer->setKeypadEnabled(true);
    scene->addChild(layer);
    KeypadDispatcher& keypad = director().getContext().keypadDispatcher();
    keypad.dispatchKey(Scene::create(), keys::kUp);  // a scene that is not the layer's
    keypad.dispatchKey(nullptr, keys::kDown);
    EXPECT_TRUE(heard.empty());
    keypad.dispatchKey(scene, keys::kCenter);
    EXPECT_EQ(heard, std::vector<int>{keys::kCenter});
}

}  // namespace
}  // namespace engine::testing
