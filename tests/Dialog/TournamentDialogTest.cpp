// The tournament result: the place texts and ordinals, the prize area and the account refresh
// against a loopback server, the keys and the automatic close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Data/BuildSettings.h"
#include "Data/DataCenter.h"
#include "DialogTestSupport.h"
#include "Dialog/TournamentDialog.h"
#include "HttpTestServer.h"
#include "Network/MatchCenter.h"
#include "Widget/AvatarView.h"
#include "Widget/GGButton.h"
#include "engine/base/Log.h"
#include "engine/scene/KeypadDispatcher.h"
#include "engine/events/NotificationCenter.h"

using namespace engine;

namespace {

// Runs each test against its own loopback server and records the posted notifications, so a test
// can follow one refresh from the request on the wire to the coin balance. The match data and the
// account live in singletons, so a test places its player before it creates the dialog.
class TournamentDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The trailing slash is part of the setting. The scripted paths below therefore start with
        // "//user", and a script registered with a single slash would not match the request.
        BuildSettings::set("account_url", m_server.baseUrl() + "/");
        DataCenter& data = *DataCenter::getInstance();
        data.m_playerId = "42";
        data.m_token = "tok";
        // This balance is the baseline: a refresh that must change nothing has to leave exactly
        // 1000.
        data.setCoin(1000);
        // Both names go into one list, so the tests can check the order of posting as well as the
        // fact of it. The lambda copies the pointer, which stays valid after the loop because it
        // points at a string literal.
        for (const char* name : {"updateAccount", "creditChange"}) {
            NotificationCenter::shared().addObserver(m_observer.get(), name,
                                                     [this, name](Ref*) { m_posted.push_back(name); });
        }
    }
    // The observers capture this fixture, so they are removed before the base class tears down.
    // One left registered could write into m_posted after the fixture is gone.
    void TearDown() override {
        NotificationCenter::shared().removeAllObservers(m_observer.get());
        DialogTest::TearDown();
    }

    // The player in the range list at `rank` with `win`, and in the top list with `bonus`.
    static void placePlayer(int rank, int64_t win, bool inTop, int64_t bonus = 50000) {
        // The uid used here is the playerId from SetUp; the two have to agree for the entry to
        // count as the player's own.
        MatchCenter& match = *MatchCenter::getInstance();
        MatchInfo own;
        own.valid = true;
        own.uid = "42";
        own.rank = rank;
        own.win = win;
        own.participant.valid = true;
        own.participant.playerId = "42";
        match.m_playerRange[2] = own;
        if (inTop) {
            // The top entry starts as a copy, so it has the same uid, rank and win as the range
            // entry and differs only in its bonus. The range entry keeps its default bonus, so a
            // prize of 50000 on screen can only come from the top list.
            MatchInfo top = own;
            top.bonus = bonus;
            match.m_topRanks[1] = top;
        }
    }
    // Picks the label out by its 550 by 200 text box, since the content node holds several labels.
    // A change to that box in the dialog makes this return null, which is why callers check for
    // null before they read the text.
    static Label* placeLabel(const TournamentDialog* dialog) {
        for (Label* label : labelsUnder(dialog->getContentNode())) {
            if (label->getDimensions() == Size(550, 200)) {
                return label;
            }
        }
        return nullptr;
    }
    // Looks at direct children only; an avatar nested deeper would not be found and would give
    // null.
    static const AvatarView* avatarOf(const TournamentDialog* dialog) {
        for (const Node* child : dialog->getContentNode()->getChildren()) {
            if (const auto* avatar = dynamic_cast<const AvatarView*>(child)) {
                return avatar;
            }
        }
        return nullptr;
    }

    HttpTestServer m_server;
    // Serves only as the identity under which the observers are added and later removed together.
    RefPtr<Node> m_observer{Node::create()};
    std::vector<std::string> m_posted;
};

TEST_F(TournamentDialogTest, PlaceTextsAndOrdinals) {
    const struct {
        int rank;
        std::string text;
    } cases[] = {
        {0, ""},
        {1, "Congratulations!\nYou won the tournament."},
        {2, "Congratulations!\nYou came second in the tournament."},
        {3, "Congratulations!\nYou came third in the tournament."},
        {4, "You finished the tournament in 4th place."},
        {11, "You finished the tournament in 11th place."},
        {12, "You finished the tournament in 12th place."},
        {13, "You finished the tournament in 13th place."},
        {21, "You finished the tournament in 21st place."},
        {22, "You finished the tournament in 22nd place."},
        {23, "You finished the tournament in 23rd place."},
        {24, "You finished the tournament in 24th place."},
        {101, "You finished the tournament in 101st place."},
        {111, "You finished the tournament in 111th place."},
        {112, "You finished the tournament in 112th place."},
        {1002, "You finished the tournament in 1002nd place."},
        {-5, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TournamentDialog::placeText(c.rank), c.text) << c.rank;
    }
    // The dialog shows the same text.
    placePlayer(22, 10, false);
    TournamentDialog* dialog = TournamentDialog::create();
    ASSERT_NE(dialog, nullptr);
    const RefPtr<TournamentDialog> held(dialog);
    ASSERT_NE(placeLabel(dialog), nullptr);
    EXPECT_EQ(placeLabel(dialog)->getString(), "You finished the tournament in 22nd place.");
    EXPECT_EQ(placeLabel(dialog)->getHorizontalAlignment(), TextHAlignment::Center);
    EXPECT_EQ(placeLabel(dialog)->getVerticalAlignment(), TextVAlignment::Center);
    EXPECT_FALSE(dialog->isRefreshingAccount());
    ASSERT_NE(avatarOf(dialog), nullptr);
    EXPECT_EQ(avatarOf(dialog)->getPosition(), Vec2(480, 344));
}

TEST_F(TournamentDialogTest, NoDialogWithoutAPlaceOrAWin) {
    // Nothing has been placed yet, so there is no place to report. The two calls after it have a
    // valid rank of 7 but a win of 0 and of -3, so a place alone is not enough: the win must be
    // above zero.
    EXPECT_EQ(TournamentDialog::create(), nullptr);
    placePlayer(7, 0, false);
    EXPECT_EQ(TournamentDialog::create(), nullptr);
    placePlayer(7, -3, false);
    EXPECT_EQ(TournamentDialog::create(), nullptr);
}

TEST_F(TournamentDialogTest, RunnerUpSeesThePrizeAndTheAccountIsRefreshed) {
    m_server.script("//user/getUserInfo/playerId/42/token/tok",
                    {200, R"({"status":"ok","credits":51000,"playerId":"42","name":"Ann"})"});
    placePlayer(2, 900, true, 50000);
    TournamentDialog* dialog = TournamentDialog::create();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(placeLabel(dialog)->getString(), "Congratulations!\nYou came second in the tournament.");
    ASSERT_NE(avatarOf(dialog), nullptr);
    EXPECT_EQ(avatarOf(dialog)->getPosition(), Vec2(340, 344));
    std::vector<std::string> texts;
    for (const Label* label : labelsUnder(dialog->getContentNode())) {
        if (label->getString() == "PRIZE") {
            EXPECT_EQ(label->getPosition(), Vec2(620, 371));
            EXPECT_EQ(label->getColor(), (Color3B{190, 190, 190}));
        }
        if (label->getString() == "$50,000") {
            EXPECT_EQ(label->getPosition(), Vec2(620, 323));
            EXPECT_EQ(label->getColor(), (Color3B{247, 197, 25}));
        }
        texts.push_back(label->getString());
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), "PRIZE"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "$50,000"), texts.end());
    dialog->show();
    ASSERT_NE(dialog->getUserInfoRequest(), nullptr);
    ASSERT_TRUE(finishTransfer(dialog->getUserInfoRequest()));
    EXPECT_FALSE(dialog->isRefreshingAccount());
    EXPECT_EQ(m_server.requestCount(), 1u);
    EXPECT_EQ(DataCenter::getInstance()->m_coin, 51000);
    EXPECT_EQ(m_posted, (std::vector<std::string>{"updateAccount", "creditChange"}));
    director().runFrames(18);
    writeScreenshot("tournament_runner_up");
}

TEST_F(TournamentDialogTest, RefusedAndFailedRefreshesAreLoggedAndChangeNothing) {
    // The player is in the range list but not in the top list. The dialog is still created and
    // only logs that the top entry is absent.
    placePlayer(1, 900, false);
    {
        // The transfer itself succeeds with code 200 and the status inside refuses it. That gives
        // the "not successful" message, while a connection that never opens gives "failed" in the
        // second block.
        m_server.script("//user/getUserInfo/playerId/42/token/tok", {200, R"({"status":"failed"})"});
        // Each block has its own capture, so a line logged in one cannot satisfy a check in the
        // other.
        const LogCapture log;
        TournamentDialog* dialog = TournamentDialog::create();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(log.contains("No top Info!"));
        dialog->show();
        ASSERT_NE(dialog->getUserInfoRequest(), nullptr);
        ASSERT_TRUE(finishTransfer(dialog->getUserInfoRequest()));
        EXPECT_FALSE(dialog->isRefreshingAccount());
        EXPECT_TRUE(log.contains("m_getUserInfoAPI not successful"));
        // The first dialog is closed and given its frames to leave before the second one is made,
        // so the two do not overlap.
        dialog->dismiss();
        director().runFrames(18);
    }
    {
        // Port 0 takes no connection, and no other test on the machine can be listening there.
        BuildSettings::set("account_url", "http://127.0.0.1:0/");
        const LogCapture log;
        TournamentDialog* dialog = TournamentDialog::create();
        dialog->show();
        ASSERT_NE(dialog->getUserInfoRequest(), nullptr);
        ASSERT_TRUE(finishTransfer(dialog->getUserInfoRequest()));
        EXPECT_FALSE(dialog->isRefreshingAccount());
        EXPECT_TRUE(log.contains("m_getUserInfoAPI failed"));
    }
    // Checked once for both blocks: neither the refusal nor the failed connection may touch the
    // balance or post a notification.
    EXPECT_EQ(DataCenter::getInstance()->m_coin, 1000);
    EXPECT_TRUE(m_posted.empty());
}

TEST_F(TournamentDialogTest, ClosesByItselfAfterThirtySeconds) {
    placePlayer(9, 10, false);
    TournamentDialog* dialog = TournamentDialog::create();
    // Closing takes the dialog out of its parent, and the test still reads it afterwards, so it
    // needs a reference of its own.
    const RefPtr<TournamentDialog> held(dialog);
    dialog->show();
    // Thirty seconds at 60 frames are 1800 frames. After 1799 the dialog must still be open, and
    // the one frame that follows must start the close, which pins the limit to a single frame.
    director().runFrames(30 * 60 - 1);
    EXPECT_FALSE(dialog->isDismissing());
    EXPECT_TRUE(DataCenter::getInstance()->m_dialogShowing);
    director().runFrames(1);
    EXPECT_TRUE(dialog->isDismissing());
    // isDismissing() tells only that the exit has begun. The parent and the m_dialogShowing flag
    // are checked after the 18 frames the exit is given.
    director().runFrames(18);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_FALSE(DataCenter::getInstance()->m_dialogShowing);
}

TEST_F(TournamentDialogTest, CentreBackAndTheButtonClose) {
    placePlayer(9, 10, false);
    // The zero is not a key: it selects the round that taps the button instead.
    for (int key : {keys::kCenter, keys::kBack, 0}) {
        SCOPED_TRACE(key);
        TournamentDialog* dialog = TournamentDialog::create();
        const RefPtr<TournamentDialog> held(dialog);
        dialog->show();
        director().runFrames(18);
        // Forgets keys heard in earlier rounds, so the count of one below belongs to this press
        // alone.
        m_sceneKeys->heard.clear();
        press(keys::kLeft);
        EXPECT_FALSE(dialog->isDismissing());
        // The dialog does not act on the left key, and the scene's listener still hears it, with
        // the dialog flag set at that moment.
        ASSERT_EQ(m_sceneKeys->heard.size(), 1u);
        EXPECT_TRUE(m_sceneKeys->heard[0].dialogShowing);
        if (key) {
            press(key);
        } else {
            const std::vector<ButtonControl*> buttons = buttonsUnder(dialog->getContentNode());
            ASSERT_EQ(buttons.size(), 1u);
            EXPECT_EQ(buttonFrameName(buttons[0]), "dlg_close_confirm_btn.png");
            tap(centreOf(buttons[0]));
        }
        EXPECT_TRUE(dialog->isDismissing());
        director().runFrames(18);
        EXPECT_EQ(dialog->getParent(), nullptr);
        // The automatic close was called off with the exit.
        director().runFor(31.0f);
    }
}

TEST_F(TournamentDialogTest, LeavingTheSceneCancelsTheRefresh) {
    // The server keeps this answer back until releaseHeldAnswers(), so the scene can change while
    // the request is still open.
    m_server.script("//user/getUserInfo/playerId/42/token/tok",
                    {200, R"({"status":"ok","credits":51000})", "application/json", false, true});
    placePlayer(3, 900, true);
    TournamentDialog* dialog = TournamentDialog::create();
    const RefPtr<TournamentDialog> held(dialog);
    dialog->show();
    // Waits for the request to reach the server. Leaving the scene earlier would test a request
    // that was never sent.
    ASSERT_TRUE(waitWithoutFrames([&] { return m_server.heldCount() == 1; }));
    // A separate reference is taken because the dialog gives up its request on leaving. It also
    // makes the final count meaningful: 1 means that this reference is the last one.
    const RefPtr<GGHTTPRequest> request(dialog->getUserInfoRequest());
    ASSERT_TRUE(request);
    director().replaceScene(Scene::create());
    // The new scene takes over as frames run, so the dialog has left only after these.
    director().runFrames(2);
    EXPECT_FALSE(dialog->isRefreshingAccount());
    m_server.releaseHeldAnswers();
    // The answer arrives and is dropped; the request then lets go of itself, telling no one.
    EXPECT_TRUE(runUntil([&] { return request->referenceCount() == 1; }));
    EXPECT_TRUE(m_posted.empty());
    EXPECT_EQ(DataCenter::getInstance()->m_coin, 1000);
}

}  // namespace
