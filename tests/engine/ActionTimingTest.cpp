// Frame accuracy of actions at fixed 1/60 s steps: durations end on the expected frame, and long
// chains of delays keep their rhythm.
#include <gtest/gtest.h>

#include <vector>

#include "EngineTest.h"
#include "engine/actions/Actions.h"

namespace engine::testing {
namespace {

class ActionTimingTest : public EngineTest {};

// A duration and the frame it must end on, at 60 frames a second: 0.25 s gives frame 15.
struct MoveCase {
    float seconds;
    int lastFrame;
};

TEST_F(ActionTimingTest, MoveEndsExactlyOnItsFrame) {
    for (const MoveCase c : {MoveCase{0.5f, 30}, {1.0f, 60}, {0.25f, 15}, {0.1f, 6}, {2.5f, 150}, {1.0f / 3.0f, 20}}) {
        SCOPED_TRACE(c.seconds);
        director().reset();
        Node* node = Node::create();
        runScene()->addChild(node);
        node->runAction(MoveTo::create(c.seconds, {600.0f, 300.0f}));

        // One frame short of the end the move must still be running; for 0.1 s that is after 5
        // frames.
        director().runFrames(c.lastFrame - 1);
        EXPECT_NE(node->getPosition(), Vec2(600.0f, 300.0f));
        EXPECT_EQ(node->numberOfRunningActions(), 1u);

        director().runFrames(1);
        // Compared exactly: the node has to land on the target itself, with no rounding left over.
        EXPECT_EQ(node->getPosition(), Vec2(600.0f, 300.0f));
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTimingTest, FirstStepAlreadyCountsItsFrame) {
    Node* node = Node::create();
    runScene()->addChild(node);
    node->runAction(MoveBy::create(0.5f, {300.0f, 0.0f}));
    director().runFrames(1);
    // 300 units over 30 frames make 10 a frame; a 0 here would mean the first frame was spent on
    // starting.
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
}

TEST_F(ActionTimingTest, RepeatedDelaysDoNotDriftOverTenThousandFrames) {
    Scene* scene = runScene();
    std::vector<uint64_t> calls;
    // While actions run the counter still holds the frames already finished, so 1 is added to
    // number the current one.
    scene->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(0.1f), CallFunc::create([&] { calls.push_back(director().getTotalFrames() + 1); }))));

    director().runFrames(10000);

    // A round takes 6 frames, so 10000 frames hold 1666 whole rounds, the last ending on frame
    // 9996.
    ASSERT_EQ(calls.size(), 1666u);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        ASSERT_EQ(calls[i], 6 * (i + 1)) << "call " << i;
    }
}

TEST_F(ActionTimingTest, LongSequenceOfDelaysAddsUpExactly) {
    Scene* scene = runScene();
    std::vector<FiniteTimeAction*> steps;
    std::vector<uint64_t> calls;
    for (int i = 0; i < 1000; ++i) {
        // 1/6 s is 10 frames, so the 1000th call falls on frame 10000, the last one run; any
        // lateness would lose it.
        steps.push_back(DelayTime::create(1.0f / 6.0f));
        steps.push_back(CallFunc::create([&] { calls.push_back(director().getTotalFrames() + 1); }));
    }
    scene->runAction(Sequence::create(steps));

    director().runFrames(10000);

    ASSERT_EQ(calls.size(), 1000u);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        ASSERT_EQ(calls[i], 10 * (i + 1)) << "call " << i;
    }
    EXPECT_EQ(scene->numberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, SequenceCarriesLeftoverTimeIntoTheNextPart) {
    Node* node = Node::create();
    runScene()->addChild(node);
    node->runAction(Sequence::create(MoveBy::create(0.25f, {100.0f, 0.0f}), MoveBy::create(0.25f, {0.0f, 100.0f})));

    director().runFrames(15);
    EXPECT_EQ(node->getPositionX(), 100.0f);
    // Frame 15 belongs wholly to the first move; the second has not visibly begun.
    EXPECT_NEAR(node->getPositionY(), 0.0f, 1e-3f);
    director().runFrames(1);
    // The second move gets all of frame 16: 100 / 15 = 6.67 units.
    EXPECT_NEAR(node->getPositionY(), 100.0f / 15.0f, 1e-3f);
    director().runFrames(14);
    EXPECT_NEAR(node->getPositionY(), 100.0f, 1e-3f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, RepeatRunsItsRoundsBackToBack) {
    Node* node = Node::create();
    runScene()->addChild(node);
    node->runAction(Repeat::create(MoveBy::create(0.1f, {10.0f, 0.0f}), 3));

    director().runFrames(6);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-4f);
    // Three rounds of 6 frames end on frame 18. A frame lost between rounds would leave the action
    // running there, and one gained would end it by frame 17.
    director().runFrames(11);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    director().runFrames(1);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-4f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, SpawnEndsWithItsLongestPart) {
    Node* node = Node::create();
    runScene()->addChild(node);
    node->runAction(Spawn::create(MoveTo::create(0.2f, {50.0f, 0.0f}), FadeTo::create(0.5f, 0)));

    director().runFrames(12);
    EXPECT_EQ(node->getPosition(), Vec2(50.0f, 0.0f));
    // The move is over on frame 12, but the fade needs 30 frames and keeps the spawn running.
    EXPECT_GT(node->getOpacity(), 0);
    director().runFrames(18);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace engine::testing
