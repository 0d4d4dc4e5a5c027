// The node tree: ownership, draw order, geometry, opacity and colour, and the life cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Layer.h"

namespace engine::testing {
namespace {

// Builds small node trees and checks what they do through recorders that append names to a vector.
// Drawing is observed by calling visit on a root with a null renderer, and the life cycle through
// layers that note their enter and exit calls. Geometry, opacity and reference counts are read
// straight from the nodes. Tests that need callbacks, actions or transitions put the nodes under a
// running scene and advance time with runFrames, at sixty frames to the second. Nodes come from
// autoreleasing create functions, so a test that runs frames or drains the pool must have a parent
// or a RefPtr holding what it still reads.
class NodeTest : public EngineTest {
protected:
    // Outlives the nodes, which note their exit here when TearDown resets the director.
    std::vector<std::string> events;
};

// The child's count of 2 is one reference for the autorelease pool and one for the parent.
TEST_F(NodeTest, CreateAutoreleasesAndParentsRetain) {
    Node* parent = Node::create();
    Node* child = Node::create();
    EXPECT_TRUE(AutoreleasePool::shared().contains(parent));
    parent->addChild(child, 0, 9);
    EXPECT_EQ(child->referenceCount(), 2u);
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(parent->getChildByTag(9), child);

    // Raises the count to 3. Removal takes back the parent's reference and the drain the pool's,
    // which leaves 1. Without this holder the drain would destroy the child before its count is
    // read.
    RefPtr<Node> keep(child);
    parent->removeChildByTag(9);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // The parent has no other owner than the pool, so it must not be used after this drain.
    AutoreleasePool::shared().drain();
    EXPECT_EQ(child->referenceCount(), 1u);
}

// Children with a negative z-order are drawn before the node itself, the others after it, and
// equal z-orders keep the order in which they were added.
TEST_F(NodeTest, VisitDrawsByZOrderThenArrival) {
    std::vector<std::string> drawn;
    DrawRecorder* root = DrawRecorder::create(&drawn, "root");
    root->addChild(DrawRecorder::create(&drawn, "a0"), 0);
    root->addChild(DrawRecorder::create(&drawn, "b-1"), -1);
    root->addChild(DrawRecorder::create(&drawn, "c2"), 2);
    root->addChild(DrawRecorder::create(&drawn, "d0"), 0);
    root->addChild(DrawRecorder::create(&drawn, "e-1"), -1);
    DrawRecorder* hidden = DrawRecorder::create(&drawn, "hidden");
    // Neither name turns up in the expected order: an invisible node takes its whole branch out of
    // the drawing.
    hidden->addChild(DrawRecorder::create(&drawn, "under-hidden"));
    hidden->setVisible(false);
    root->addChild(hidden, 1);

    NullRenderer renderer;
    // This visit also sorts the children, and the index used further down relies on it. In the
    // order of adding, index 2 would be c2 and not a0.
    root->visit(renderer, AffineTransform::identity());
    EXPECT_EQ(drawn, (std::vector<std::string>{"b-1", "e-1", "root", "a0", "d0", "c2"}));

    // Reordering counts as a new arrival within the new z-order.
    root->reorderChild(root->getChildren()[2], 0);  // a0 (after sorting: b-1, e-1, a0, ...)
    drawn.clear();
    root->visit(renderer, AffineTransform::identity());
    EXPECT_EQ(drawn, (std::vector<std::string>{"b-1", "e-1", "root", "d0", "a0", "c2"}));
}

// World positions follow from a node of 100 by 50. With the anchor centred at (100, 100), the
// local origin lands at (100 - 50, 100 - 25) = (50, 75). Scaling by 2 doubles its offset from the
// anchor, (-50, -25), giving (0, 50). An ignored anchor puts the lower left corner on the position
// but still serves as the pivot: half a turn about (50, 25) sends (0, 0) to (100, 50).
struct ConversionCase {
    const char* name;
    Vec2 position;
    Vec2 anchor;
    bool ignoreAnchor;
    float scale;
    float rotation;
    Vec2 local;
    Vec2 world;
};

TEST_F(NodeTest, ConvertsBetweenNodeAndWorldSpace) {
    const ConversionCase cases[] = {
        {"plain", {10, 20}, {0, 0}, false, 1, 0, {5, 5}, {15, 25}},
        {"anchor centred", {100, 100}, {0.5f, 0.5f}, false, 1, 0, {0, 0}, {50, 75}},
        {"anchor ignored", {100, 100}, {0.5f, 0.5f}, true, 1, 0, {0, 0}, {100, 100}},
        {"scaled about anchor", {100, 100}, {0.5f, 0.5f}, false, 2, 0, {0, 0}, {0, 50}},
        {"clockwise quarter", {0, 0}, {0, 0}, false, 1, 90, {10, 0}, {0, -10}},
        {"ignored anchor still pivots", {0, 0}, {0.5f, 0.5f}, true, 1, 180, {0, 0}, {100, 50}},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        node->setContentSize({100, 50});
        node->setPosition(c.position);
        node->setAnchorPoint(c.anchor);
        node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        node->setScale(c.scale);
        node->setRotation(c.rotation);
        const Vec2 world = node->convertToWorldSpace(c.local);
        // Rotation goes through floating-point sines and cosines, so the results are compared
        // within a tolerance.
        EXPECT_NEAR(world.x, c.world.x, 1e-3f);
        EXPECT_NEAR(world.y, c.world.y, 1e-3f);
        // Starts from the expected world point rather than the computed one, so an error in the
        // forward conversion can't cancel out in the way back.
        const Vec2 back = node->convertToNodeSpace(c.world);
        EXPECT_NEAR(back.x, c.local.x, 1e-3f);
        EXPECT_NEAR(back.y, c.local.y, 1e-3f);
    }
}

TEST_F(NodeTest, NestedTransformsAndBoundingBox) {
    Node* parent = Node::create();
    parent->setPosition(100, 0);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize({10, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(5, 10);
    parent->addChild(child);

    // The box is in the parent's coordinates: the origin is (5 - 5, 10 - 10), and the parent's
    // scale of 2 plays no part.
    EXPECT_EQ(child->getBoundingBox(), Rect(0, 0, 10, 20));
    const Vec2 world = child->convertToWorldSpaceAR({0, 0});
    // The AR variants measure from the anchor point, which sits at the child's position (5, 10).
    // The parent maps it to (100 + 2 * 5, 0 + 2 * 10) = (110, 20).
    EXPECT_EQ(world, Vec2(110, 20));
    EXPECT_EQ(child->convertToNodeSpaceAR(Vec2(110, 20)), Vec2(0, 0));

    // A quarter turn swaps the sides of the box, from 10 by 20 to 20 by 10.
    child->setRotation(90);
    const Rect turned = child->getBoundingBox();
    EXPECT_NEAR(turned.size.width, 20, 1e-4f);
    EXPECT_NEAR(turned.size.height, 10, 1e-4f);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenOptedIn) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    parent->setColor({255, 0, 128});
    child->setOpacity(128);

    // The parent's opacity and colour are set already, yet without cascading the child shows its
    // own 128 and white.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), colors::white);

    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    // The two opacities multiply as fractions of 255: 128 * 128 / 255 is about 64. The white child
    // takes on the parent's colour unchanged. No visit or frame is needed between the switch and
    // the new values.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), Color3B({255, 0, 128}));
    // The child itself does not cascade, so its own child keeps its values.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);
    child->setCascadeOpacityEnabled(true);
    // The grandchild's own 255 leaves the 64 handed down by the child as it is.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    // Cascading changes the displayed value; the opacity set on the child stays put.
    EXPECT_EQ(child->getOpacity(), 128);
}

// Notes the stages of a layer's life in a shared vector. Where each override calls its base
// decides the order of the names, because the base passes the call on to the children.
class LifeRecorder : public Layer {
public:
    static LifeRecorder* create(std::vector<std::string>* events, std::string name) {
        LifeRecorder* node = createAutoreleased<LifeRecorder>();
        node->m_events = events;
        node->m_name = std::move(name);
        return node;
    }
    void onEnter() override {
        // With the base first, the children have noted their entrance before this layer notes its
        // own.
        Layer::onEnter();
        m_events->push_back(m_name + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Layer::onEnterTransitionDidFinish();
        m_events->push_back(m_name + ".entered");
    }
    void onExit() override {
        // Noted before the base call, so an outer layer's exit precedes those of its children.
        m_events->push_back(m_name + ".exit");
        Layer::onExit();
    }

private:
    // Not owned. It is set in create, before the layer can enter a scene and write through it.
    std::vector<std::string>* m_events = nullptr;
    std::string m_name;
};

TEST_F(NodeTest, LifeCycleFollowsTheRunningScene) {
    LifeRecorder* outer = LifeRecorder::create(&events, "outer");
    outer->addChild(LifeRecorder::create(&events, "inner"));
    EXPECT_FALSE(outer->isRunning());

    Scene* scene = runScene();
    // The scene is running already, so addChild itself brings the whole branch in, and both stages
    // are noted by the time it returns.
    scene->addChild(outer);
    EXPECT_TRUE(outer->isRunning());
    EXPECT_EQ(events, (std::vector<std::string>{"inner.enter", "outer.enter", "inner.entered", "outer.entered"}));

    events.clear();
    outer->removeFromParent();
    EXPECT_EQ(events, (std::vector<std::string>{"outer.exit", "inner.exit"}));
    EXPECT_FALSE(outer->isRunning());
}

// Adds a child from its own onEnter, as a screen that builds its content on entering does.
class BuildsOnEnter : public Layer {
public:
    // The vector is handed on to the layer built in onEnter, so it has to outlive that one too.
    static BuildsOnEnter* create(std::vector<std::string>* events) {
        BuildsOnEnter* node = createAutoreleased<BuildsOnEnter>();
        node->m_log = events;
        return node;
    }
    void onEnter() override {
        // The base comes first so that this layer counts as entered when the child is added, which
        // then enters within addChild.
        Layer::onEnter();
        addChild(LifeRecorder::create(m_log, "built"));
    }

private:
    std::vector<std::string>* m_log = nullptr;
};

TEST_F(NodeTest, EntranceFinishesOncePerEntrance) {
    Scene* scene = Scene::create();
    scene->addChild(BuildsOnEnter::create(&events));
    director().runWithScene(scene);
    // The child arrives between the scene's enter and the end of its entrance. It must hear the
    // end once, not a second time from the addChild that brought it in.
    EXPECT_EQ(events, (std::vector<std::string>{"built.enter", "built.entered"}));

    // Added to a scene that has finished entering: at once.
    events.clear();
    scene->addChild(LifeRecorder::create(&events, "late"));
    EXPECT_EQ(events, (std::vector<std::string>{"late.enter", "late.entered"}));

    // Added while the scene fades in: with the scene, at the end of the fade.
    events.clear();
    Scene* next = Scene::create();
    director().replaceSceneWithFade(next, 0.1f);
    // One frame gets the fade under way, so the next addChild meets a scene that has entered but
    // not finished entering.
    director().runFrames(1);
    next->addChild(LifeRecorder::create(&events, "during"));
    EXPECT_EQ(events, (std::vector<std::string>{"during.enter"}));
    // A fade of 0.1 seconds lasts six frames; with the one already run, seven have passed.
    director().runFrames(6);
    // Counts the one name instead of comparing the list, as recorders of the outgoing scene can
    // note their exits in the same vector.
    EXPECT_EQ(std::count(events.begin(), events.end(), "during.entered"), 1);
}

// Runs the same removal with and without cleanup. The callback and the action sit on a child of
// the removed node, which shows that cleanup reaches down the branch.
TEST_F(NodeTest, RemovalWithCleanupDropsActionsAndCallbacks) {
    Scene* scene = runScene();
    for (const bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup);
        Node* node = Node::create();
        Node* child = Node::create();
        node->addChild(child);
        scene->addChild(node);
        int ticks = 0;
        child->schedule([&](float) { ++ticks; }, "tick");
        child->runAction(MoveBy::create(1.0f, {60, 0}));
        director().runFrames(1);
        ASSERT_EQ(ticks, 1);

        // Keeps the branch alive while it is outside the scene and frames go by.
        const RefPtr<Node> keep(node);
        node->removeFromParent(cleanup);
        EXPECT_EQ(child->numberOfRunningActions(), cleanup ? 0u : 1u);
        EXPECT_EQ(child->isScheduled("tick"), !cleanup);
        // Out of the scene, the callback is silent in both rounds: dropped with cleanup, merely
        // paused without it.
        director().runFrames(5);
        EXPECT_EQ(ticks, 1);

        scene->addChild(node);
        director().runFrames(5);
        // Coming back resumes a callback that was kept, so its count goes from 1 to 1 + 5 = 6. A
        // dropped one stays at 1.
        EXPECT_EQ(ticks, cleanup ? 1 : 6);
        // The callback refers to this round's ticks, so the node has to leave the scene before
        // that variable goes.
        node->removeFromParent();
    }
}

TEST_F(NodeTest, RemoveAllChildrenExitsAndReleasesThem) {
    Scene* scene = runScene();
    LifeRecorder* a = LifeRecorder::create(&events, "a");
    LifeRecorder* b = LifeRecorder::create(&events, "b");
    scene->addChild(a);
    scene->addChild(b);
    b->runAction(MoveBy::create(1.0f, {10, 0}));
    // These holders let both layers be examined after the scene and the pool have let go of them.
    const RefPtr<Node> keepA(a), keepB(b);
    events.clear();
    scene->removeAllChildren();
    EXPECT_EQ(events, (std::vector<std::string>{"a.exit", "b.exit"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(b->getParent(), nullptr);
    // Called without an argument, removeAllChildren also drops the actions of the children.
    EXPECT_EQ(b->numberOfRunningActions(), 0u);
    AutoreleasePool::shared().drain();
    EXPECT_EQ(a->referenceCount(), 1u);
}

TEST_F(NodeTest, SetZOrderReordersWithinTheParent) {
    std::vector<std::string> drawn;
    DrawRecorder* root = DrawRecorder::create(&drawn, "root");
    DrawRecorder* front = DrawRecorder::create(&drawn, "front");
    root->addChild(front, 5);
    root->addChild(DrawRecorder::create(&drawn, "back"), 1);
    // Crossing zero moves the child from after its parent's own drawing to before it.
    front->setZOrder(-2);
    EXPECT_EQ(front->getZOrder(), -2);
    NullRenderer renderer;
    root->visit(renderer, AffineTransform::identity());
    EXPECT_EQ(drawn, (std::vector<std::string>{"front", "root", "back"}));
}

TEST_F(NodeTest, BrokenTreeOperationsAreLoggedAndIgnored) {
    LogCapture capture;
    Node* parent = Node::create();
    Node* other = Node::create();
    Node* child = Node::create();
    // Three calls are refused and logged: adding null, adding a child that has a parent already,
    // and reordering a child of another node.
    parent->addChild(nullptr);
    parent->addChild(child);
    other->addChild(child);
    other->reorderChild(child, 3);
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(capture.count("Assert failed: Node::"), 3u);
    // The log was counted before this call, so what is checked here is just that a node can't
    // remove another's child.
    other->removeChild(child);
    EXPECT_EQ(child->getParent(), parent);
}

TEST_F(NodeTest, UpdateRunsEveryFrameWhileScheduled) {
    struct Ticker : Node {
        // Hides Node::create, which would build a plain Node without the update override.
        static Ticker* create() { return createAutoreleased<Ticker>(); }
        void update(float dt) override { total += dt; }
        float total = 0;
    };
    Ticker* ticker = Ticker::create();
    runScene()->addChild(ticker);
    ticker->scheduleUpdate();
    director().runFrames(60);
    EXPECT_NEAR(ticker->total, 1.0f, 1e-4f);
    // The update stays scheduled but adds nothing while paused, so the total holds at 60 * 1/60 =
    // 1.
    ticker->pauseSchedulerAndActions();
    director().runFrames(60);
    EXPECT_NEAR(ticker->total, 1.0f, 1e-4f);
    // Resumed before unscheduling, so that the last sixty frames prove the unscheduling and not a
    // pause still in force.
    ticker->resumeSchedulerAndActions();
    ticker->unscheduleUpdate();
    director().runFrames(60);
    EXPECT_NEAR(ticker->total, 1.0f, 1e-4f);
}

TEST_F(NodeTest, ScheduleOnceFiresAfterItsDelay) {
    Node* node = Node::create();
    runScene()->addChild(node);
    uint64_t firedOn = 0;
    // The frame total is raised after the callbacks have run, hence the + 1. A delay of 0.2
    // seconds is 12 frames, and the callback in the twelfth still reads 11.
    node->scheduleOnce([&](float) { firedOn = director().getTotalFrames() + 1; }, 0.2f, "bonus");
    director().runFrames(30);
    EXPECT_EQ(firedOn, 12u);
    EXPECT_FALSE(node->isScheduled("bonus"));
}

}  // namespace
}  // namespace engine::testing
