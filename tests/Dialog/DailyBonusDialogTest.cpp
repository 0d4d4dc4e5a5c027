// The daily bonus end to end: the cups and their focus, the picks, the reveal on its frames, the
// collect dialog, and the collect request against a loopback server with every kind of answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Data/BuildSettings.h"
#include "Data/DataCenter.h"
#include "DialogTestSupport.h"
#include "Dialog/BonusCollectDialog.h"
#include "Dialog/ConnectionErrorDialog.h"
#include "Dialog/DailyBonusDialog.h"
#include "HttpTestServer.h"
#include "Widget/ColorTTFLabel.h"
#include "Widget/GGButton.h"
#include "engine/base/Log.h"
#include "engine/scene/KeypadDispatcher.h"
#include "engine/events/NotificationCenter.h"
#include "engine/graphics/SpriteFrameCache.h"

using namespace engine;

namespace {

class DailyBonusDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        BuildSettings::set("account_url", m_server.baseUrl() + "/");
        DataCenter& data = *DataCenter::getInstance();
        data.m_playerId = "42";
        data.m_dayLevel = 4;
        data.m_dayNextBonusCnt = 5;
        data.m_dayBonus = {100, 200, 300};
        data.m_dayMissBonus = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        data.setCoin(1000);
        for (const char* name : {"updateAccount", "creditChange"}) {
            // The lambda keeps the name as a pointer, which is fine because the names are string
            // literals and outlive the observer.
            NotificationCenter::shared().addObserver(m_observer.get(), name,
                                                     [this, name](Ref*) { m_posted.push_back(name); });
        }
    }
    void TearDown() override {
        // The callbacks capture this fixture, so they have to be gone before it is destroyed.
        NotificationCenter::shared().removeAllObservers(m_observer.get());
        DialogTest::TearDown();
    }

    DailyBonusDialog* showBoard() {
        DailyBonusDialog* board = DailyBonusDialog::create();
        EXPECT_NE(board, nullptr);
        m_board = board;
        board->show();
        director().runFrames(18);
        return board;
    }
    // The text of a multi-colour label, piece by piece.
    static std::vector<std::string> pieces(const Node* label) {
        std::vector<std::string> texts;
        for (const Label* piece : labelsUnder(label)) {
            texts.push_back(piece->getString());
        }
        return texts;
    }
    template <class T>
    T* findInScene() const {
        for (Node* child : m_scene->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) {
                return found;
            }
        }
        return nullptr;
    }
    // Picks cups 10, 11 and 12 from the keys, then lets the reveal run to the collect dialog.
    BonusCollectDialog* pickThreeAndReveal() {
        press(keys::kCenter);
        press(keys::kRight);
        press(keys::kCenter);
        press(keys::kRight);
        press(keys::kCenter);
        director().runFor(2.6f);
        return findInScene<BonusCollectDialog>();
    }
    // Picks, reveals and collects from a service that takes no connection; returns the
    // connection-error dialog that opens over the board.
    ConnectionErrorDialog* collectWithoutService(const DailyBonusDialog* board) {
        // Port 0 takes no connection, and no other test on the machine can be listening there.
        BuildSettings::set("account_url", "http://127.0.0.1:0/");
        EXPECT_NE(pickThreeAndReveal(), nullptr);
        press(keys::kCenter);
        EXPECT_TRUE(runUntil([&] { return !board->isCollecting(); }));
        return findInScene<ConnectionErrorDialog>();
    }
    // An answer that arrives only once the test lets it go: whatever the load, the request is
    // still under way in the frames that follow the key that sent it.
    static ScriptedAnswer heldCollectAnswer() {
        return {200, R"({"status":"ok","newCredits":1600})", "application/json", false, true};
    }

    // Members are destroyed in reverse order, so the board is released while the server and the
    // observer still exist.
    HttpTestServer m_server;
    RefPtr<Node> m_observer{Node::create()};
    std::vector<std::string> m_posted;
    RefPtr<DailyBonusDialog> m_board;
};

TEST_F(DailyBonusDialogTest, NoPrizesNoBoard) {
    DataCenter::getInstance()->m_dayBonus.clear();
    // Without prizes there is nothing to pick, and create reports that with null instead of an
    // empty board.
    EXPECT_EQ(DailyBonusDialog::create(), nullptr);
}

TEST_F(DailyBonusDialogTest, FifteenCupsInThreeRowsAndTheTwoLinesOfText) {
    DailyBonusDialog* board = showBoard();
    ASSERT_EQ(board->getCups().size(), 15u);
    const SpriteFrame* silver = SpriteFrameCache::shared().spriteFrameByName("silver_cup.png");
    ASSERT_NE(silver, nullptr);
    const Size cup = silver->originalSize();
    // The layer is 720 wide with a margin of 60 on both sides, and five cups leave four gaps. Cups
    // 100 wide, for example, would be (720 - 120 - 500) / 4 = 25 apart.
    const float spacing = (720 - 120 - 5 * cup.width) / 4;
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        const GGButton* button = board->getCups()[static_cast<std::size_t>(i)];
        EXPECT_EQ(button->getTag(), 32902 + i);
        // Indices run from left to right and from the bottom row upwards: cup 0 is bottom left,
        // cup 10 top left and cup 14 top right.
        EXPECT_NEAR(button->getPositionX(), cup.width / 2 + 60 + static_cast<float>(i % 5) * (cup.width + spacing), 0.01f);
        EXPECT_NEAR(button->getPositionY(), cup.height / 2 + 20 + static_cast<float>(i / 5) * (cup.height + 10), 0.01f);
        // Gold marks the focus, which starts on the top left cup.
        EXPECT_EQ(buttonFrameName(button), i == 10 ? "golden_cup.png" : "silver_cup.png");
    }
    EXPECT_EQ(board->getCupLayer()->getContentSize(), Size(720, 340));
    EXPECT_EQ(board->getCupLayer()->getPosition(), Vec2(480, 227));

    std::vector<const ColorTTFLabel*> lines;
    for (Node* child : board->getContentNode()->getChildren()) {
        if (auto* line = dynamic_cast<ColorTTFLabel*>(child)) {
            lines.push_back(line);
        }
    }
    ASSERT_EQ(lines.size(), 2u);
    // The 4 is m_dayLevel and the 3 below is the number of entries in m_dayBonus. Each number is a
    // label of its own so that it can have its own colour.
    EXPECT_EQ(pieces(lines[0]), (std::vector<std::string>{"You've logged in for ", "4", " consecutive days"}));
    EXPECT_EQ(pieces(lines[1]), (std::vector<std::string>{"Pick ", "3", " prizes now!"}));
    EXPECT_EQ(labelsUnder(lines[0])[1]->getColor(), (Color3B{247, 197, 25}));
    EXPECT_EQ(labelsUnder(lines[1])[0]->getColor(), colors::white);
    EXPECT_EQ(lines[0]->getPosition(), Vec2(480, 482));
    EXPECT_EQ(lines[1]->getPosition(), Vec2(480, 442));
    EXPECT_TRUE(DataCenter::getInstance()->m_dialogShowing);
    writeScreenshot("daily_bonus_board");
}

TEST_F(DailyBonusDialogTest, MessagesAgreeWithTheirCounts) {
    const struct {
        int days, picks, tomorrow;
        std::vector<std::string> daysLine, picksLine;
        std::string tomorrowLine;
    } cases[] = {
        {1, 1, 1, {"You've logged in for ", "1", " consecutive day"}, {"Pick ", "1", " prize now!"},
         "Come back tomorrow to pick 1 prize!"},
        {2, 2, 2, {"You've logged in for ", "2", " consecutive days"}, {"Pick ", "2", " prizes now!"},
         "Come back tomorrow to pick 2 prizes!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.days);
        DataCenter& data = *DataCenter::getInstance();
        data.m_dayLevel = c.days;
        data.m_dayNextBonusCnt = c.tomorrow;
        data.m_dayBonus.assign(static_cast<std::size_t>(c.picks), 100);
        RefPtr<DailyBonusDialog> board{DailyBonusDialog::create()};
        ASSERT_NE(board.get(), nullptr);
        std::vector<std::vector<std::string>> lines;
        for (Node* child : board->getContentNode()->getChildren()) {
            if (dynamic_cast<ColorTTFLabel*>(child)) {
                lines.push_back(pieces(child));
            }
        }
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], c.daysLine);
        EXPECT_EQ(lines[1], c.picksLine);
        RefPtr<BonusCollectDialog> collect{BonusCollectDialog::create(board.get(), 100)};
        ASSERT_NE(collect.get(), nullptr);
        std::string tomorrow;
        for (const Label* piece : labelsUnder(collect->getContentNode())) {
            tomorrow += piece->getString();
        }
        EXPECT_NE(tomorrow.find(c.tomorrowLine), std::string::npos) << tomorrow;
    }
}

TEST_F(DailyBonusDialogTest, FocusMovesStopAtTheBorders) {
    DailyBonusDialog* board = showBoard();
    // Focus rows count from the top while cup indices count from the bottom, so the cup is (2 -
    // row) * 5 + column: row 1, column 4 gives 5 + 4 = 9. A move over the border leaves the focus
    // where it is, without wrapping, and the play key does not move it.
    const struct {
        int key;
        int column, row, cup;
    } steps[] = {
        {keys::kUp, 0, 0, 10},    {keys::kLeft, 0, 0, 10},  {keys::kDown, 0, 1, 5},   {keys::kDown, 0, 2, 0},
        {keys::kDown, 0, 2, 0},   {keys::kRight, 1, 2, 1},  {keys::kRight, 2, 2, 2},  {keys::kRight, 3, 2, 3},
        {keys::kRight, 4, 2, 4},  {keys::kRight, 4, 2, 4},  {keys::kUp, 4, 1, 9},     {keys::kPlayPause, 4, 1, 9},
    };
    for (const auto& step : steps) {
        press(step.key);
        EXPECT_EQ(board->getFocusColumn(), step.column) << "key " << step.key;
        EXPECT_EQ(board->getFocusRow(), step.row) << "key " << step.key;
        ASSERT_EQ(board->getFocusedCupIndex(), step.cup) << "key " << step.key;
        // Checks the whole board after each key, so a cup that stays gold after losing the focus
        // is noticed too.
        for (int i = 0; i < 15; ++i) {
            EXPECT_EQ(buttonFrameName(board->getCups()[static_cast<std::size_t>(i)]),
                      i == step.cup ? "golden_cup.png" : "silver_cup.png");
        }
    }
    // The scene still hears each key once. It can tell them apart by the dialogShowing flag, which
    // must be set for as long as the board is up.
    EXPECT_TRUE(m_sceneKeys->heard.size() == std::size(steps));
    for (const KeyRecorder::Heard& heard : m_sceneKeys->heard) {
        EXPECT_TRUE(heard.dialogShowing);
    }
}

TEST_F(DailyBonusDialogTest, ThePicksShowThePrizesOnceEachAndTheRevealFollowsOnItsFrames) {
    DailyBonusDialog* board = showBoard();
    press(keys::kCenter);
    press(keys::kCenter);  // the same cup: no second pick
    EXPECT_EQ(board->getPicksLeft(), 2);
    EXPECT_TRUE(board->isPicked(10));
    EXPECT_FALSE(board->getCups()[10]->isVisible());
    // A touch picks the cup without moving the focus, which stays on cup 10. The next press to the
    // right therefore lands on cup 11.
    tap(centreOf(board->getCups()[14]));  // a touch picks too
    press(keys::kRight);
    EXPECT_EQ(buttonFrameName(board->getCups()[10]), "golden_cup.png") << "picked cups stay gold";
    press(keys::kCenter);
    EXPECT_EQ(board->getPicksLeft(), 0);
    press(keys::kRight);
    press(keys::kCenter);  // no picks left
    EXPECT_FALSE(board->isPicked(12));

    // A multiset, because the test does not rely on which cup holds which prize, only on each
    // prize being given once.
    std::multiset<std::string> shown;
    for (int cup : {10, 11, 14}) {
        ASSERT_NE(board->getAmountLabel(cup), nullptr);
        shown.insert(board->getAmountLabel(cup)->getString());
    }
    EXPECT_EQ(shown, (std::multiset<std::string>{"$ 100", "$ 200", "$ 300"}));
    EXPECT_EQ(board->getTotal(), 600);
    const std::vector<std::string> effects = playedEffects();
    // One sound for each real pick: the repeated press on cup 10 and the press after the last pick
    // stay silent.
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "sound/click_cup.mp3"), 3);

    // Frames after the one of the last pick; cup i opens 0.5 + 0.07 i seconds after it, which
    // counts the pick's own frame. Checked within a frame either way: the cups' delays chain.
    int frames = 2;
    const std::vector<int> unpicked = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13};
    for (int cup : unpicked) {
        // Cup 0 is due at 60 * 0.5 - 1 = frame 29. The first run takes 29 - 2 - 2 = 25 frames and
        // stops at frame 27, where the cup must still be closed; three more reach frame 30, where
        // it must be open. Picked cups keep their place in the timing, so cup 12 is due at frame
        // 79 although 10 and 11 are skipped.
        const int due = static_cast<int>(std::lround(60 * (0.5 + 0.07 * cup))) - 1;
        director().runFrames(due - 2 - frames);
        EXPECT_EQ(board->getAmountLabel(cup), nullptr) << "cup " << cup << " too early";
        director().runFrames(3);
        frames = due + 1;
        EXPECT_NE(board->getAmountLabel(cup), nullptr) << "cup " << cup << " too late";
    }
    std::set<std::string> missed;
    for (int cup : unpicked) {
        missed.insert(board->getAmountLabel(cup)->getString());
    }
    // Twelve different texts for twelve cups mean that each missed amount was used exactly once.
    EXPECT_EQ(missed.size(), 12u);
    EXPECT_TRUE(missed.count("$ 12"));
    EXPECT_EQ(board->getTotal(), 600) << "missed amounts are not won";

    // The collect dialog 2 s after the reveal began.
    director().runFrames(29 + 120 - 2 - frames);
    EXPECT_EQ(findInScene<BonusCollectDialog>(), nullptr);
    director().runFrames(3);
    EXPECT_NE(findInScene<BonusCollectDialog>(), nullptr);
    writeScreenshot("daily_bonus_revealed");
}

TEST_F(DailyBonusDialogTest, CollectingSendsTheSignedRequestAndRefreshesTheBalance) {
    m_server.script("/player/collectday", heldCollectAnswer());
    DailyBonusDialog* board = showBoard();
    BonusCollectDialog* collect = pickThreeAndReveal();
    ASSERT_NE(collect, nullptr);
    const std::vector<Label*> texts = labelsUnder(collect->getContentNode());
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[0]->getString(), "$ 600");
    EXPECT_EQ(texts[1]->getString() + texts[2]->getString() + texts[3]->getString(),
              "Come back tomorrow to pick 5 prizes!");
    EXPECT_EQ(collect->getCollectButton()->getTag(), 39392);
    writeScreenshot("daily_bonus_collect");

    // The board leaves the keys to the collect dialog: back does not close it now.
    press(keys::kBack);
    EXPECT_FALSE(board->isDismissing());
    EXPECT_FALSE(collect->isDismissing());

    press(keys::kCenter);
    EXPECT_TRUE(collect->isDismissing());
    EXPECT_FALSE(collect->getCollectButton()->isEnabled());
    EXPECT_TRUE(board->isCollecting());
    press(keys::kCenter);  // one request only
    ASSERT_TRUE(runUntil([&] { return m_server.heldCount() == 1; }));
    m_server.releaseHeldAnswers();
    ASSERT_TRUE(runUntil([&] { return !board->isCollecting(); }));
    const std::vector<RecordedRequest> received = m_server.requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].path, "/player/collectday");
    EXPECT_EQ(received[0].query, "playerId=42&key=" + expectedKey(",playerId=42"));
    EXPECT_EQ(DataCenter::getInstance()->m_coin, 1600);
    EXPECT_EQ(m_posted, (std::vector<std::string>{"updateAccount", "creditChange"}));

    // The board closes 0.2 s after the answer.
    director().runFrames(11);
    EXPECT_FALSE(board->isDismissing());
    director().runFrames(1);
    EXPECT_TRUE(board->isDismissing());
    director().runFrames(18);
    EXPECT_EQ(board->getParent(), nullptr);
    EXPECT_EQ(findInScene<ConnectionErrorDialog>(), nullptr);
    EXPECT_FALSE(DataCenter::getInstance()->m_dialogShowing);
}

TEST_F(DailyBonusDialogTest, RefusedAndBrokenAnswersKeepTheBalance) {
    const struct {
        const char* name;
        ScriptedAnswer answer;
        bool refused;
    } cases[] = {
        {"refused", {200, R"({"status":"failed","newCredits":5})"}, true},
        {"not json", {200, "<html>busy</html>", "text/html"}, true},
        {"server error", {500, "oops", "text/plain"}, true},
        {"credits as text", {200, R"({"status":"ok","newCredits":"lots"})"}, false},
        {"credits missing", {200, R"({"status":"ok"})"}, false},
        {"credits null", {200, R"({"status":"ok","newCredits":null})"}, false},
        {"not an object", {200, "[1,2,3]"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_server.script("/player/collectday", c.answer);
        m_posted.clear();
        DataCenter::getInstance()->setCoin(1000);
        DailyBonusDialog* board = showBoard();
        ASSERT_NE(pickThreeAndReveal(), nullptr);
        press(keys::kCenter);
        ASSERT_TRUE(runUntil([&] { return !board->isCollecting(); }));
        EXPECT_EQ(DataCenter::getInstance()->m_coin, 1000);
        ConnectionErrorDialog* error = findInScene<ConnectionErrorDialog>();
        if (c.refused) {
            ASSERT_NE(error, nullptr);
            EXPECT_EQ(labelsUnder(error->getContentNode())[0]->getString(),
                      "Unable to get your daily bonus.\nYou might have it already.");
            EXPECT_TRUE(m_posted.empty());
        } else {
            EXPECT_EQ(error, nullptr);
            EXPECT_EQ(m_posted, (std::vector<std::string>{"updateAccount", "creditChange"}));
        }
        // Either way the board closes 0.2 s later.
        director().runFrames(12 + 18);
        EXPECT_EQ(board->getParent(), nullptr);
        if (error) {
            error->dismiss();
            director().runFrames(18);
        }
        EXPECT_FALSE(DataCenter::getInstance()->m_dialogShowing);
    }
}

TEST_F(DailyBonusDialogTest, AFailedRequestLeavesTheBoardOpenAndRetrySendsItAgain) {
    DailyBonusDialog* board = showBoard();
    ConnectionErrorDialog* error = collectWithoutService(board);
    ASSERT_NE(error, nullptr);
    const RefPtr<ConnectionErrorDialog> heldError(error);
    EXPECT_EQ(labelsUnder(error->getContentNode())[0]->getString(), ConnectionErrorDialog::s_errorDes.at(0));
    EXPECT_TRUE(error->hasRetryAction());
    EXPECT_EQ(DataCenter::getInstance()->m_coin, 1000);
    director().runFor(1.0f);
    EXPECT_EQ(board->getParent(), m_scene);
    EXPECT_FALSE(board->isDismissing());
    // Only the newest dialog hears the remote: back is the error's (it quits), not the board's.
    EXPECT_FALSE(board->isKeypadEnabled());

    // The service is back: RETRY on the remote collects the same prize, and the board then closes.
    BuildSettings::set("account_url", m_server.baseUrl() + "/");
    m_server.script("/player/collectday", heldCollectAnswer());
    press(keys::kCenter);
    EXPECT_TRUE(board->isCollecting());
    ASSERT_TRUE(runUntil([&] { return m_server.heldCount() == 1; }));
    m_server.releaseHeldAnswers();
    ASSERT_TRUE(runUntil([&] { return !board->isCollecting(); }));
    ASSERT_EQ(m_server.requests().size(), 1u);
    EXPECT_EQ(m_server.requests()[0].path, "/player/collectday");
    EXPECT_EQ(DataCenter::getInstance()->m_coin, 1600);
    director().runFrames(12 + 18);
    EXPECT_EQ(board->getParent(), nullptr);
    EXPECT_EQ(error->getParent(), nullptr);
    EXPECT_FALSE(DataCenter::getInstance()->m_dialogShowing);
}

TEST_F(DailyBonusDialogTest, BackClosesTheBoardOnceTheErrorAboveIsGone) {
    DailyBonusDialog* board = showBoard();
    ConnectionErrorDialog* error = collectWithoutService(board);
    ASSERT_NE(error, nullptr);
    error->dismiss();
    director().runFrames(18);
    EXPECT_TRUE(board->isKeypadEnabled()) << "the board has the remote again";
    EXPECT_TRUE(DataCenter::getInstance()->m_dialogShowing);
    press(keys::kBack);
    EXPECT_TRUE(board->isDismissing());
    director().runFrames(18);
    EXPECT_FALSE(DataCenter::getInstance()->m_dialogShowing);
}

TEST_F(DailyBonusDialogTest, LeavingTheSceneCancelsTheRequest) {
    m_server.script("/player/collectday", heldCollectAnswer());
    DailyBonusDialog* board = showBoard();
    ASSERT_NE(pickThreeAndReveal(), nullptr);
    press(keys::kCenter);
    ASSERT_TRUE(runUntil([&] { return m_server.heldCount() == 1; }));
    const RefPtr<GGHTTPRequest> request(board->getCollectRequest());
    ASSERT_TRUE(request);
    director().replaceScene(Scene::create());
    director().runFrames(2);
    EXPECT_FALSE(board->isCollecting());
    m_server.releaseHeldAnswers();
    // The answer arrives and is dropped; the request then lets go of itself, telling no one.
    EXPECT_TRUE(runUntil([&] { return request->referenceCount() == 1; }));
    EXPECT_TRUE(m_posted.empty());
    EXPECT_FALSE(DataCenter::getInstance()->m_dialogShowing);
}

TEST_F(DailyBonusDialogTest, BackDuringTheRevealClosesTheBoardAndNothingFollows) {
    DailyBonusDialog* board = showBoard();
    press(keys::kCenter);
    press(keys::kRight);
    press(keys::kCenter);
    press(keys::kRight);
    press(keys::kCenter);
    // The reveal started at 0.5 s and cup 2 opened at 0.64 s, while cup 3 is due at 0.71 s, so
    // back arrives in the middle of it.
    director().runFor(0.7f);
    press(keys::kBack);
    EXPECT_TRUE(board->isDismissing());
    // Runs well past the 2.5 s at which the collect dialog would have come. Closing early must
    // stop the pending steps, and no request is sent for the picked prizes.
    director().runFor(3.0f);
    EXPECT_EQ(board->getParent(), nullptr);
    EXPECT_EQ(findInScene<BonusCollectDialog>(), nullptr);
    EXPECT_EQ(m_server.requestCount(), 0u);
    EXPECT_FALSE(DataCenter::getInstance()->m_dialogShowing);
}

TEST_F(DailyBonusDialogTest, BackWhileCollectingKeepsTheBoardForTheAnswer) {
    m_server.script("/player/collectday", heldCollectAnswer());
    DailyBonusDialog* board = showBoard();
    ASSERT_NE(pickThreeAndReveal(), nullptr);
    press(keys::kCenter);
    ASSERT_TRUE(runUntil([&] { return m_server.heldCount() == 1; }));
    director().runFrames(18);
    press(keys::kBack);
    EXPECT_FALSE(board->isDismissing());
    m_server.releaseHeldAnswers();
    ASSERT_TRUE(runUntil([&] { return !board->isCollecting(); }));
    EXPECT_EQ(DataCenter::getInstance()->m_coin, 1600);
}

TEST_F(DailyBonusDialogTest, ShortMissListsAndMorePrizesThanCupsStillPlayOut) {
    DataCenter& data = *DataCenter::getInstance();
    data.m_dayBonus = std::vector<int>(16, 10);
    data.m_dayMissBonus.clear();
    DailyBonusDialog* board = showBoard();
    // Sixteen prizes, but only as many picks as there are cups. The total at the end is 15 * 10 =
    // 150, and the sixteenth prize is left out.
    EXPECT_EQ(board->getPicksLeft(), 15);
    // Walks the board row by row from the top left. The fifth press to the right and the fifth to
    // the left run into the border, as does the last press down, and change nothing.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 5; ++column) {
            press(keys::kCenter);
            press(keys::kRight);
        }
        for (int column = 0; column < 5; ++column) {
            press(keys::kLeft);
        }
        press(keys::kDown);
    }
    EXPECT_EQ(board->getPicksLeft(), 0);
    EXPECT_EQ(board->getTotal(), 150);
    // With all cups picked there is nothing left to reveal, yet the collect dialog has to come all
    // the same.
    director().runFor(2.6f);
    EXPECT_NE(findInScene<BonusCollectDialog>(), nullptr);

    // One prize now leaves fourteen cups to reveal, while the list of missed amounts is still
    // empty.
    data.m_dayBonus = {500};
    DailyBonusDialog* second = DailyBonusDialog::create();
    const RefPtr<DailyBonusDialog> held(second);
    second->show();
    director().runFrames(18);
    // Calls the handler directly, so the pick depends neither on the focus nor on the first board
    // and its collect dialog, which are still in the scene.
    second->collectAction(second->getCups()[0]);
    director().runFor(2.6f);
    EXPECT_NE(second->getAmountLabel(1), nullptr);
    // A cup without a missed amount opens like the others, with an empty text.
    EXPECT_EQ(second->getAmountLabel(1)->getString(), "");
}

}  // namespace
