// What each action does to its target, and how running actions are stopped and paused.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EngineTest.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"

namespace engine::testing {
namespace {

// Gives each test a node of its own in a running scene. Time passes only when a test runs frames,
// 60 to the second, so an action of 0.5 s takes 30 of them and the checks can name the exact
// frame.
class ActionsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_node = Node::create();
        runScene()->addChild(m_node);
    }
    // Not owned here: the scene keeps the node alive as its child.
    Node* m_node = nullptr;
};

TEST_F(ActionsTest, PropertyActionsReachTheirEndValues) {
    m_node->setRotation(350.0f);
    m_node->setOpacity(0);
    m_node->runAction(ScaleTo::create(0.5f, 2.0f, 3.0f));
    m_node->runAction(RotateTo::create(0.5f, 10.0f));
    m_node->runAction(FadeIn::create(0.5f));
    director().runFrames(15);
    // Rotating to 10 degrees from 350 turns forward through 360.
    EXPECT_NEAR(m_node->getRotation(), 360.0f, 1e-3f);
    director().runFrames(15);
    EXPECT_EQ(m_node->getScaleX(), 2.0f);
    EXPECT_EQ(m_node->getScaleY(), 3.0f);
    // The angle is not brought back below 360: 350 plus the 20 degrees turned stays 370.
    EXPECT_NEAR(m_node->getRotation(), 370.0f, 1e-3f);
    EXPECT_EQ(m_node->getOpacity(), 255);

    // The By actions work from the current values: the scale goes from 2 and 3 to 1 and 1.5, and
    // the angle from 370 to 280. Three parts of 6 frames each end on frame 18.
    m_node->runAction(Sequence::create(ScaleBy::create(0.1f, 0.5f), RotateBy::create(0.1f, -90.0f), FadeOut::create(0.1f)));
    director().runFrames(18);
    EXPECT_FLOAT_EQ(m_node->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(m_node->getScaleY(), 1.5f);
    EXPECT_NEAR(m_node->getRotation(), 280.0f, 1e-3f);
    EXPECT_EQ(m_node->getOpacity(), 0);
}

TEST_F(ActionsTest, BezierFollowsTheCurveAndLandsOnTheEnd) {
    m_node->setPosition(100.0f, 100.0f);
    // The end point comes first, then the two control points. BezierTo takes them as positions in
    // the parent, while BezierBy further down takes them as offsets from the start.
    const BezierConfig curve{{300.0f, 100.0f}, {50.0f, 50.0f}, {350.0f, 50.0f}};
    m_node->runAction(BezierTo::create(1.0f, curve));
    director().runFrames(30);
    // Relative to the start: controls (-50,-50), (250,-50), end (200, 0); at t = 0.5:
    // 3*0.25*0.5*c1 + 3*0.5*0.25*c2 + 0.125*end.
    EXPECT_NEAR(m_node->getPositionX(), 100.0f + 0.375f * -50.0f + 0.375f * 250.0f + 0.125f * 200.0f, 1e-2f);
    // The end lies at the height of the start, so its term drops out: 100 - 18.75 - 18.75 = 62.5.
    EXPECT_NEAR(m_node->getPositionY(), 100.0f + 0.375f * -50.0f + 0.375f * -50.0f, 1e-2f);
    director().runFrames(30);
    EXPECT_EQ(m_node->getPosition(), Vec2(300.0f, 100.0f));

    m_node->runAction(BezierBy::create(0.5f, {{-200.0f, 0.0f}, {0.0f, 80.0f}, {-200.0f, 80.0f}}));
    director().runFrames(30);
    EXPECT_NEAR(m_node->getPositionX(), 100.0f, 1e-3f);
    EXPECT_NEAR(m_node->getPositionY(), 100.0f, 1e-3f);
}

// Width and height of the node as drawn, in its parent's coordinates.
Size drawnSize(const Node* node) { return node->getBoundingBox().size; }

TEST_F(ActionsTest, OrbitCameraProjectsTheTurn) {
    m_node->setContentSize({100.0f, 50.0f});
    m_node->setAnchorPoint({0.5f, 0.5f});
    m_node->setPosition(200.0f, 200.0f);

    // Azimuth 0: a turn about the vertical axis narrows the width by cos z.
    m_node->runAction(OrbitCamera::create(0.5f, 1.0f, 0.0f, 0.0f, 90.0f, 0.0f, 0.0f));
    // Halfway through the turn the angle is 45 degrees, so the width is 100 * 0.707 = 70.7.
    director().runFrames(15);
    EXPECT_NEAR(drawnSize(m_node).width, 100.0f * std::cos(45.0f * 3.14159265f / 180.0f), 1e-2f);
    EXPECT_NEAR(drawnSize(m_node).height, 50.0f, 1e-3f);
    // The turn pivots on the anchor point.
    EXPECT_NEAR(m_node->getBoundingBox().origin.x + drawnSize(m_node).width / 2.0f, 200.0f, 1e-3f);
    director().runFrames(15);
    EXPECT_NEAR(drawnSize(m_node).width, 0.0f, 1e-3f);

    // And back: the reverse of that turn.
    auto* turn = OrbitCamera::create(0.5f, 1.0f, 0.0f, 0.0f, 90.0f, 0.0f, 0.0f);
    // The reverse starts at 90 degrees, where the node is edge on and has no width, and turns back
    // to 0, where it has its full width again.
    m_node->runAction(turn->reverse());
    director().runFrames(30);
    EXPECT_NEAR(drawnSize(m_node).width, 100.0f, 1e-3f);

    // Azimuth 90: a flap turning about the horizontal axis loses height instead.
    m_node->runAction(OrbitCamera::create(0.3f, 1.0f, 0.0f, 0.0f, 90.0f, 90.0f, 0.0f));
    // 0.3 s is 18 frames, so 9 of them bring the flap to 45 degrees and its height to 50 * 0.707 =
    // 35.4.
    director().runFrames(9);
    EXPECT_NEAR(drawnSize(m_node).width, 100.0f, 1e-3f);
    EXPECT_NEAR(drawnSize(m_node).height, 50.0f * std::cos(45.0f * 3.14159265f / 180.0f), 1e-2f);
    director().runFrames(9);
    EXPECT_NEAR(drawnSize(m_node).height, 0.0f, 1e-3f);
    // The turn goes on from 270 degrees, where the node is edge on just as at 90, and ends at 360,
    // facing the viewer at full height.
    m_node->runAction(OrbitCamera::create(0.3f, 1.0f, 0.0f, 270.0f, 90.0f, 90.0f, 0.0f));
    director().runFrames(18);
    EXPECT_NEAR(drawnSize(m_node).width, 100.0f, 1e-3f);
    EXPECT_NEAR(drawnSize(m_node).height, 50.0f, 1e-3f);
}

TEST_F(ActionsTest, InstantActionsRunWhenReached) {
    Node* child = Node::create();
    m_node->addChild(child);
    // The instant parts take no time, so only the two delays of 6 frames count: the node is hidden
    // on frame 1, shown on frame 6 and removed on frame 12.
    child->runAction(Sequence::create(Hide::create(), DelayTime::create(0.1f), Show::create(), DelayTime::create(0.1f),
                                      RemoveSelf::create()));
    director().runFrames(1);
    EXPECT_FALSE(child->isVisible());
    director().runFrames(5);
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(child->getParent(), m_node);
    director().runFrames(6);
    // The parent is asked, because the child may no longer exist once it has been removed.
    EXPECT_EQ(m_node->getChildrenCount(), 0u);
}

TEST_F(ActionsTest, CallFunctionsGetTheirNodeAndObject) {
    Node* seenNode = nullptr;
    Ref* seenObject = nullptr;
    int plainCalls = 0;
    Integer* object = Integer::create(7);
    const unsigned countBefore = object->referenceCount();
    auto* withObject = CallFuncO::create([&](Ref* o) { seenObject = o; }, object);
    // The action takes a reference of its own, so the object is still there when the call comes.
    EXPECT_EQ(object->referenceCount(), countBefore + 1);

    m_node->runAction(Sequence::create(CallFunc::create([&] { ++plainCalls; }),
                                       CallFuncN::create([&](Node* n) { seenNode = n; }), withObject));
    // Instant actions in a row do not wait a frame for each other: all three calls happen in this
    // one.
    director().runFrames(1);
    EXPECT_EQ(plainCalls, 1);
    EXPECT_EQ(seenNode, m_node);
    EXPECT_EQ(seenObject, object);

    // Held as a callback and run directly, once.
    RefPtr<CallFunc> retry = CallFunc::create([&] { ++plainCalls; });
    // execute() makes the call at once, without runAction() and without a frame having to pass.
    retry->execute();
    EXPECT_EQ(plainCalls, 2);
}

// A node that animations can act on. It keeps the frame it was given last, as the animation may
// ask for it, and notes each frame's number so a test can check which were set and in what order.
// The frames have to be Integer objects, because the cast is not checked.
class FrameShower : public Node, public AnimationFrameTarget {
public:
    static FrameShower* create() { return createAutoreleased<FrameShower>(); }
    void setAnimationFrame(Ref* frame) override {
        m_frame = frame;
        shown.push_back(static_cast<Integer*>(frame)->getValue());
    }
    Ref* getAnimationFrame() const override { return m_frame.get(); }

    std::vector<int> shown;

private:
    RefPtr<Ref> m_frame;
};

TEST_F(ActionsTest, AnimateShowsEachFrameForItsTime) {
    FrameShower* sprite = FrameShower::create();
    m_node->addChild(sprite);
    Integer* original = Integer::create(0);
    sprite->setAnimationFrame(original);
    // Drops the 0 noted while the original was set, leaving the list to what the animation shows.
    sprite->shown.clear();

    // The last argument asks for the original frame to be put back at the end. Each frame stays
    // for 0.5 s, or 30 steps: 2 appears on step 30 and the original on step 60.
    sprite->runAction(Animate::create({Integer::create(1), Integer::create(2)}, 0.5f, true));
    director().runFrames(29);
    // A single entry after 29 steps also shows that a frame is set once and not again on every
    // step.
    EXPECT_EQ(sprite->shown, std::vector<int>({1}));
    director().runFrames(1);
    EXPECT_EQ(sprite->shown, std::vector<int>({1, 2}));
    director().runFrames(30);
    // Restored when it ended.
    EXPECT_EQ(sprite->shown, std::vector<int>({1, 2, 0}));

    // Looping forever alternates.
    sprite->shown.clear();
    sprite->runAction(RepeatForever::create(Animate::create({Integer::create(1), Integer::create(2)}, 0.5f)));
    director().runFrames(120);
    // The changes fall on steps 30, 60, 90 and 120; the last of them already opens the third round
    // with 1.
    EXPECT_EQ(sprite->shown, std::vector<int>({1, 2, 1, 2, 1}));
}

// m_node is a plain node, with neither a frame nor a percentage to set. Both actions still have to
// run out their 6 frames and end.
TEST_F(ActionsTest, AnimateAndProgressLeaveOtherTargetsAlone) {
    m_node->runAction(Animate::create({Integer::create(1)}, 0.1f));
    m_node->runAction(ProgressTo::create(0.1f, 50.0f));
    director().runFrames(10);
    EXPECT_EQ(m_node->numberOfRunningActions(), 0u);
}

// A node with a percentage for progress actions to move. It starts at 20, so a test can tell
// whether an action set its own starting value: halfway from 0 to 80 is 40, but from 20 it would
// be 50.
class Bar : public Node, public PercentageTarget {
public:
    static Bar* create() { return createAutoreleased<Bar>(); }
    void setPercentage(float p) override { percentage = p; }
    float getPercentage() const override { return percentage; }
    float percentage = 20.0f;
};

TEST_F(ActionsTest, ProgressMovesThePercentage) {
    Bar* bar = Bar::create();
    m_node->addChild(bar);
    bar->runAction(ProgressFromTo::create(0.5f, 0.0f, 80.0f));
    director().runFrames(15);
    EXPECT_NEAR(bar->percentage, 40.0f, 1e-3f);
    director().runFrames(15);
    EXPECT_EQ(bar->percentage, 80.0f);
    bar->runAction(ProgressTo::create(0.5f, 100.0f));
    director().runFrames(15);
    // ProgressTo starts from the current value, so halfway from 80 to 100 is 90.
    EXPECT_NEAR(bar->percentage, 90.0f, 1e-3f);
}

TEST_F(ActionsTest, StopAllStopOneStopByTag) {
    auto* a = MoveBy::create(1.0f, {60.0f, 0.0f});
    auto* b = MoveBy::create(1.0f, {0.0f, 60.0f});
    auto* c = RotateBy::create(1.0f, 60.0f);
    b->setTag(5);
    m_node->runAction(a);
    m_node->runAction(b);
    m_node->runAction(c);
    EXPECT_EQ(m_node->getActionByTag(5), b);
    EXPECT_EQ(m_node->numberOfRunningActions(), 3u);

    m_node->stopAction(a);
    m_node->stopActionByTag(5);
    EXPECT_EQ(m_node->getActionByTag(5), nullptr);
    // A stopped action lets go of its node.
    EXPECT_EQ(a->getTarget(), nullptr);
    director().runFrames(1);
    // Both moves were stopped before their first frame, so the node has not moved. The rotation
    // was left alone and turned by 60 degrees / 60 frames = 1.
    EXPECT_EQ(m_node->getPosition(), Vec2());
    EXPECT_FLOAT_EQ(m_node->getRotation(), 1.0f);

    m_node->stopAllActions();
    EXPECT_EQ(m_node->numberOfRunningActions(), 0u);
    director().runFrames(1);
    // Still 1 after another frame: the stopped rotation adds nothing more.
    EXPECT_FLOAT_EQ(m_node->getRotation(), 1.0f);
}

TEST_F(ActionsTest, AnActionMayStopEverythingOfItsNodeFromInside) {
    int after = 0;
    m_node->runAction(Sequence::create(CallFunc::create([&] { m_node->stopAllActions(); }),
                                       CallFunc::create([&] { ++after; })));
    // Repeating forever never ends by itself, so the count of 0 at the end means that a stop
    // reached this action too.
    m_node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1f),
                                                             CallFunc::create([&] { m_node->stopAllActions(); }))));
    director().runFrames(20);
    // The stop takes hold at once: the second call of the first sequence is not made, though it
    // was due in the same frame.
    EXPECT_EQ(after, 0);
    EXPECT_EQ(m_node->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ActionsStartedFromACallbackRunFromTheNextFrame) {
    Node* other = Node::create();
    m_node->addChild(other);
    m_node->runAction(CallFunc::create([&] { other->runAction(MoveBy::create(0.5f, {30.0f, 0.0f})); }));
    director().runFrames(1);
    EXPECT_EQ(other->getPosition(), Vec2());
    // The move gets its first step on the second frame, so it needs 30 further frames to cover its
    // 30 units.
    director().runFrames(30);
    EXPECT_NEAR(other->getPositionX(), 30.0f, 1e-4f);
}

// The game's own actions derive from the interval base and see t from the first frame to 1.
class RecordingAction : public ActionInterval {
public:
    // The list belongs to the caller and is only pointed to, so it has to live until the action's
    // last update.
    static RecordingAction* create(float duration, std::vector<float>* seen) {
        RecordingAction* action = createAutoreleased<RecordingAction>();
        action->initWithDuration(duration);
        action->m_seen = seen;
        return action;
    }
    bool init() { return true; }
    void update(float t) override { m_seen->push_back(t); }

private:
    std::vector<float>* m_seen = nullptr;
};

TEST_F(ActionsTest, DerivedIntervalActionSeesProgressToOne) {
    std::vector<float> seen;
    m_node->runAction(RecordingAction::create(0.1f, &seen));
    director().runFrames(10);
    // 0.1 s is 6 frames, so update() sees 1/6, 2/6 and so on up to 1; the 4 frames after the end
    // add nothing.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_NEAR(seen.front(), 1.0f / 6.0f, 1e-5f);
    // Compared exactly, since a derived action may rely on the last t being 1 to reach its end
    // state.
    EXPECT_EQ(seen.back(), 1.0f);
}

TEST_F(ActionsTest, ActionsWaitWhileTheirNodeIsOffTheScene) {
    // Off the scene nothing but its maker holds the node.
    const RefPtr<Node> held(Node::create());
    Node* loose = held.get();
    loose->runAction(MoveBy::create(0.5f, {30.0f, 0.0f}));
    director().runFrames(10);
    EXPECT_EQ(loose->getPosition(), Vec2());

    m_node->addChild(loose);
    director().runFrames(15);
    EXPECT_NEAR(loose->getPositionX(), 15.0f, 1e-4f);

    // Removed without clean-up: paused, resumed when it is back.
    loose->retain();
    loose->removeFromParent(false);
    director().runFrames(10);
    EXPECT_NEAR(loose->getPositionX(), 15.0f, 1e-4f);
    m_node->addChild(loose);
    loose->release();
    director().runFrames(15);
    EXPECT_NEAR(loose->getPositionX(), 30.0f, 1e-4f);
}

TEST_F(ActionsTest, BrokenActionsAreLoggedNotRun) {
    LogCapture capture;
    EXPECT_EQ(m_node->runAction(nullptr), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(Animate::create({}, 0.5f), nullptr);
    auto* sequence = Sequence::create({MoveBy::create(0.1f, {10, 0}), nullptr, MoveBy::create(0.1f, {10, 0})});
    // The null part is dropped and the others are kept, giving 0.1 + 0.1 s.
    EXPECT_FLOAT_EQ(sequence->getDuration(), 0.2f);
    m_node->runAction(sequence);
    m_node->runAction(sequence);
    // The six are the null action, the two repeats of nothing, the animation without frames, the
    // null part of the sequence, and the sequence started again while already running.
    EXPECT_EQ(capture.count("Assert failed:"), 6u);
    director().runFrames(12);
    // The refused second start changed nothing: the sequence ran once, 10 units in each of its two
    // moves.
    EXPECT_NEAR(m_node->getPositionX(), 20.0f, 1e-4f);
    // An action of this kind names only where to go, not where it came from, so it has no reverse
    // to give and returns null.
    EXPECT_EQ(MoveTo::create(0.1f, {1, 1})->reverse(), nullptr);
    EXPECT_EQ(BezierTo::create(0.1f, {})->reverse(), nullptr);
    EXPECT_EQ(capture.count("this action has no reverse"), 2u);
}

TEST_F(ActionsTest, ReversesUndoTheirAction) {
    // Starting away from the origin tells a true return to the start from a return to zero.
    m_node->setPosition(10.0f, 10.0f);
    auto* go = Sequence::create(MoveBy::create(0.2f, {40.0f, 0.0f}), RotateBy::create(0.2f, 90.0f));
    // The way out takes 24 frames and the way back as many, 48 in all, after which +40 - 40 units
    // and +90 - 90 degrees cancel out.
    m_node->runAction(Sequence::create(go, go->reverse()));
    director().runFrames(48);
    EXPECT_NEAR(m_node->getPositionX(), 10.0f, 1e-3f);
    EXPECT_NEAR(m_node->getRotation(), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::testing
