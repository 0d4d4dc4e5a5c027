// The winner ticker against a loopback game-play service: the poll interval the server sends,
// the "not new" rule, the slide down and back, and the marquee's scroll over frames.
#include <gtest/gtest.h>

#include "Data/DataCenter.h"
#include "SceneTestSupport.h"
#include "Scene/GameScene/PromptBox.h"
#include "Scene/GameScene/PromptBoxMarquee.h"
#include "Widget/AvatarView.h"
#include "Widget/ColorTTFLabel.h"
#include "Widget/GGColor.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Value.h"

namespace {

constexpr const char* kWinPath = "/app/lastWin.getLastWin";

// Hands the loopback server's address to DataCenter before a box exists, so that the box's first
// poll already goes there.
class PromptBoxTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        DataCenter::getInstance()->m_classicSlotsApi = m_server.baseUrl();
    }
    // Only the id and the interval vary. The winner stays player 9, which is why the avatar key
    // expected below is "9".
    static std::string win(int id, int cdTime) {
        return R"({"status": "ok", "last_win_id": )" + std::to_string(id) + R"(, "cd_time": )" +
               std::to_string(cdTime) +
               R"(, "last_win": {"uid": "9", "win": 1234567, "bet": 100},
                 "player_info": {"playerId": 9, "name": "Zoe", "avatar": ""}})";
    }
    // A box hanging from a plain bar of 1024 x 66, as the top bar holds it.
    PromptBox* startBox() {
        engine::Node* bar = engine::Node::create();
        bar->setContentSize({1024, 66});
        PromptBox* box = PromptBox::create();
        box->setAnchorPoint({0.5f, 0.0f});
        box->setPosition(512, 0);
        bar->addChild(box, -1);
        runWith(bar);
        return box;
    }
    const engine::LogCapture m_log;
};

// The wording may differ from one build to the next, so the line is built 40 times and only what
// must hold for each wording is checked: the gold name, the red amount and the word coins.
TEST_F(PromptBoxTest, BuildsOneLineInOneOfNineWordings) {
    WinInfo winInfo;
    winInfo.win = 2500000;
    ParticipantInfo winner;
    winner.name = "Ann";
    for (int i = 0; i < 40; ++i) {
        engine::Array* segments = PromptBox::buildContent(winInfo, winner);
        std::string text;
        bool nameGold = false;
        bool amountRed = false;
        for (const auto& object : segments->objects()) {
            auto* segment = dynamic_cast<engine::Dictionary*>(object.get());
            ASSERT_NE(segment, nullptr);
            const std::string content = segment->objectForKeyAs<engine::String>("content")->getValue();
            // A segment may carry no colour, hence the null test before the colour is compared.
            // Name and amount must each be a whole segment, "$ " included, or the flags stay
            // false.
            const auto* color = segment->objectForKeyAs<GGColor3B>("color");
            nameGold |= content == "Ann" && color && color->getColor() == engine::Color3B{255, 200, 0};
            amountRed |= content == "$ 2,500,000" && color && color->getColor() == engine::Color3B{255, 0, 0};
            text += content;
        }
        EXPECT_TRUE(nameGold) << text;
        EXPECT_TRUE(amountRed) << text;
        EXPECT_NE(text.find("Ann"), std::string::npos);
        EXPECT_TRUE(text.find(" coins") != std::string::npos) << text;
    }
}

TEST_F(PromptBoxTest, ShowsEachWinOnceAndPollsAtTheServersInterval) {
    // The first answer is shown; the same id later is "not new"; an interval below 1 keeps 5 s.
    m_server.scriptSequence(kWinPath, {{200, win(3, 2)}, {200, win(3, 0)}});
    PromptBox* box = startBox();
    // 4.9 s pass without a request and 0.2 s more cross the 5 s at which a new box polls for the
    // first time.
    play(4.9f);
    EXPECT_EQ(m_server.requestCount(), 0u);
    play(0.2f);
    // The answer travels over a real socket, so the test waits for the box to turn busy instead of
    // counting frames. From then on the interval is the 2 s of the first answer.
    ASSERT_TRUE(director().runUntil([&] { return !box->isReady(); }, 5.0));
    EXPECT_EQ(box->getPollInterval(), 2);
    EXPECT_TRUE(box->getMarquee()->isScrolling());

    // Slides down below the bar in 0.5 s, then shows the line.
    play(0.5f);
    EXPECT_FLOAT_EQ(box->getPositionY(), -66.0f);
    EXPECT_TRUE(box->getMarquee()->isVisible());
    EXPECT_EQ(box->getAvatar()->getAvatarKey(), "9");
    play(0.5f);
    EXPECT_EQ(box->getAvatar()->getOpacity(), 255) << "the winner's picture fades in";

    // Seconds of marquee in frames: on a busy machine they take far more than 5 s of wall clock.
    ASSERT_TRUE(director().runUntil([&] { return box->isReady(); }, 60.0));
    // At rest the box stands at y 50, not at the 0 where startBox() placed it.
    EXPECT_FLOAT_EQ(box->getPositionY(), 50.0f);
    EXPECT_FALSE(box->getMarquee()->isVisible());
    // The second answer repeats id 3, so nothing is shown. Its interval of 0 brings back 5 s; the
    // 2 s from the first answer do not stay in force.
    ASSERT_TRUE(director().runUntil([&] { return m_log.contains("not new"); }, 5.0));
    EXPECT_EQ(box->getPollInterval(), 5);
}

TEST_F(PromptBoxTest, MarqueeEndsWhenTheLineHasLeftTheView) {
    // Counts the calls, so that a repeated end shows up as well as a missing one.
    struct Finished : PromptBoxMarqueeDelegate {
        void showFinished() override { ++calls; }
        int calls = 0;
    } finished;
    PromptBoxMarquee* marquee = runWith(PromptBoxMarquee::create(&finished, {350, 63}, "Arial", 20, false));
    engine::Array* segments = engine::Array::create();
    engine::Dictionary* segment = engine::Dictionary::create();
    segment->setObject(engine::String::create("A line that is rather longer than the band it runs in"), "content");
    segments->addObject(segment);
    marquee->setContent(segments);
    const float width = marquee->getLine()->getTextWidth();
    // The text must be wider than the band, so that the frame count below really depends on the
    // text width. The line starts at offset 350, one band width to the right.
    ASSERT_GT(width, 350.0f);
    EXPECT_EQ(marquee->getOffset(), 350);

    int frames = 0;
    while (finished.calls == 0 && frames < 2000) {
        director().runFrames(1);
        ++frames;
    }
    // From +350 to below -(width + 5) at 2 pixels a frame.
    EXPECT_NEAR(frames, (350.0f + width + 5.0f) / 2.0f, 1.5f);
    EXPECT_FALSE(marquee->isScrolling());
    director().runFrames(10);
    EXPECT_EQ(finished.calls, 1);
}

TEST_F(PromptBoxTest, ABoxThatHasGoneHearsNoAnswer) {
    m_server.script(kWinPath, heldAnswer(win(4, 2)));
    PromptBox* box = startBox();
    // Keeps the box alive after its scene has gone, so that its state can still be read at the
    // end; release() below gives this reference back.
    box->retain();
    play(5.1f);
    // The request must have reached the server before the scene goes, or there would be no late
    // answer to ignore.
    ASSERT_TRUE(director().runUntil([&] { return m_server.heldCount() == 1; }, 5.0));
    director().replaceScene(engine::Scene::create());
    director().runFrames(2);
    m_server.releaseHeldAnswers();
    settle();
    // Had the answer been heard, id 4 would have made the box busy and set the interval to 2.
    EXPECT_TRUE(box->isReady());
    EXPECT_EQ(box->getPollInterval(), 5);
    box->release();
}

}  // namespace
