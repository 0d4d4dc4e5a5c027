// The small dialogs: the error dialog's codes, texts and retry; the exit dialog, one at a time;
// the message, about and update dialogs; and that every dialog takes the remote's keys.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Data/BuildSettings.h"
#include "Data/DataCenter.h"
#include "DialogTestSupport.h"
#include "Dialog/AboutUsDialog.h"
#include "Dialog/BonusCollectDialog.h"
#include "Dialog/ConnectionErrorDialog.h"
#include "Dialog/DailyBonusDialog.h"
#include "Dialog/GameExitDialog.h"
#include "Dialog/MessageDialog.h"
#include "Dialog/StoreDialog.h"
#include "Dialog/TournamentDialog.h"
#include "Dialog/UpgradeDialog.h"
#include "engine/actions/CallFunc.h"
#include "engine/base/Log.h"
#include "engine/scene/KeypadDispatcher.h"

using namespace engine;

namespace {

class MessageDialogsTest : public DialogTest {
protected:
    // The dialog's text: the label in the 520 x 200 box.
    static Label* messageLabel(Dialog* dialog) {
        // The box size is the only mark used to find the text, so a dialog that lays it out in
        // another size gives null here. Callers check for that before they use the label.
        for (Label* label : labelsUnder(dialog->getContentNode())) {
            if (label->getDimensions() == Size(520, 200)) {
                return label;
            }
        }
        return nullptr;
    }
    // Shows and lets the entrance end.
    static void showFully(Dialog* dialog) {
        dialog->show();
        // Tests use the same 18 frames after a dismissal and then expect the dialog to have left
        // its parent, so a longer animation means changing this number throughout.
        director().runFrames(18);
    }
};

// Says when it goes, so a test sees a retry action let go.
class Witness : public Ref {
public:
    // The flag is written from the destructor, so it must outlive the last reference to this
    // object.
    explicit Witness(bool* gone) : m_gone(gone) {}
    ~Witness() override { *m_gone = true; }

private:
    bool* m_gone;
};

const std::string kNetworkText = "Unable to reach the game server.\nPlease check your network\nand try again.";

TEST_F(MessageDialogsTest, EveryErrorCodeShowsItsTextAndButton) {
    const struct {
        connect_error_code code;
        std::string text;
        std::string kind;
        std::string button;
    } cases[] = {
        {kConnectErrorNetwork, kNetworkText, "RETRY", "dlg_retry_btn.png"},
        {kConnectErrorAccount, "Unable to load your account.\nThe server might be busy.\nPlease try again later.", "RETRY",
         "dlg_retry_btn.png"},
        {kConnectErrorCode2, kNetworkText, "RETRY", "dlg_retry_btn.png"},
        {kConnectErrorCode3, kNetworkText, "RETRY", "dlg_retry_btn.png"},
        {kConnectErrorDailyBonus, "Unable to get your daily bonus.\nYou might have it already.", "CONFIRM",
         "dlg_confirm_btn.png"},
        {kConnectErrorCollectCoins, "Unable to get your coins.\nPlease check your network\nand try again.", "RETRY",
         "dlg_retry_btn.png"},
        {kConnectErrorMatch,
         "Unable to load the tournament.\nPlease check your network\nand try again, or play\nwithout it.",
         "CONFIRM", "dlg_confirm_btn.png"},
        {kConnectErrorLogin, "Failed to connect to the server.\nPlease try again.", "RETRY", "dlg_retry_btn.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const LogCapture log;
        ConnectionErrorDialog* dialog = ConnectionErrorDialog::create(c.code, nullptr);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(log.contains("error code = " + std::to_string(c.code)));
        EXPECT_EQ(ConnectionErrorDialog::s_errorDes.at(c.code), c.text);
        EXPECT_EQ(ConnectionErrorDialog::s_clsBtnDes.at(c.code), c.kind);
        Label* text = messageLabel(dialog);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getString(), c.text);
        EXPECT_EQ(text->getHorizontalAlignment(), TextHAlignment::Left);
        EXPECT_EQ(text->getVerticalAlignment(), TextVAlignment::Center);
        EXPECT_EQ(text->getPosition(), Vec2(480, 316));
        const std::vector<ButtonControl*> buttons = buttonsUnder(dialog->getContentNode());
        ASSERT_EQ(buttons.size(), 1u);
        EXPECT_EQ(buttonFrameName(buttons[0]), c.button);
        EXPECT_EQ(buttons[0]->getPosition(), Vec2(480, 155));
        EXPECT_FLOAT_EQ(buttons[0]->getScale(), 0.9f);
        EXPECT_TRUE(dialog->isKeypadEnabled());
    }
}

TEST_F(MessageDialogsTest, TheErrorNamesTheServiceAndWhereItIsWithoutPathOrKey) {
    BuildSettings::set("account_url", "http://accounts.example:8377/base/");
    DataCenter::getInstance()->m_classicSlotsApi = "http://10.1.2.3:9000/game";
    const struct {
        GameService service;
        std::string line;
    } cases[] = {
        {GameService::Account, "Account service: accounts.example:8377"},
        {GameService::GamePlay, "Game service: 10.1.2.3:9000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ConnectionErrorDialog* dialog = ConnectionErrorDialog::create(kConnectErrorNetwork, nullptr, c.service);
        ASSERT_NE(dialog, nullptr);
        const RefPtr<ConnectionErrorDialog> held(dialog);
        ASSERT_NE(dialog->getServiceLabel(), nullptr);
        EXPECT_EQ(dialog->getServiceLabel()->getString(), c.line);
        // Between the divider (at 461) and the text's box, clear of both.
        const Rect line = dialog->getServiceLabel()->getBoundingBox();
        const Label* text = messageLabel(dialog);
        ASSERT_NE(text, nullptr);
        EXPECT_GE(line.minY(), text->getBoundingBox().maxY());
        EXPECT_LE(line.maxY(), 461.0f);
    }
    // Before the log-in answer there is no game-play address: the name alone.
    DataCenter::getInstance()->m_classicSlotsApi.clear();
    EXPECT_EQ(describeService(GameService::GamePlay), "Game service");
    BuildSettings::set("account_url", "http://127.0.0.1:8377/");
}

TEST(ServiceAddress, HostOfAnAddressIsItsHostAndPortAlone) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://127.0.0.1:8377/", "127.0.0.1:8377"},
        {"https://games.example/app/x?key=1", "games.example"},
        {"http://user:secret@host:81/p", "host:81"},
        {"http://host?x=1", "host"},
        {"host:99/path", "host:99"},
        {"", ""},
    };
    for (const auto& [address, host] : cases) {
        EXPECT_EQ(hostOfAddress(address), host) << address;
    }
}

TEST_F(MessageDialogsTest, TheRetryRunsOnceAfterTheDialogStartsClosing) {
    int runs = 0;
    bool closingWhenRun = false;
    // Declared before the action is made so that the lambda can refer to it. The lambda reads the
    // variable only when the retry runs, and by then it holds the dialog.
    ConnectionErrorDialog* dialog = nullptr;
    dialog = ConnectionErrorDialog::create(kConnectErrorLogin, CallFunc::create([&] {
        ++runs;
        closingWhenRun = dialog->isDismissing();
    }));
    // Closing takes the dialog out of the scene, which may drop the last reference. This one keeps
    // it valid for the checks after that.
    const RefPtr<ConnectionErrorDialog> held(dialog);
    showFully(dialog);
    EXPECT_TRUE(DataCenter::getInstance()->m_dialogShowing);

    press(keys::kCenter);
    EXPECT_EQ(runs, 1);
    // Dismissal has already begun when the action runs, so a retry that opens another dialog does
    // so while this one is on its way out.
    EXPECT_TRUE(closingWhenRun);
    // The action is dropped once it has run, which leaves nothing for a second press to start.
    EXPECT_FALSE(dialog->hasRetryAction());
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"sound/click.mp3"});
    // A second press while it closes, and a touch on its button, run nothing more.
    press(keys::kCenter);
    // The button's centre is worked out at this moment, so the touch lands on it wherever the
    // closing dialog has moved it.
    tap(centreOf(buttonsUnder(dialog->getContentNode())[0]));
    director().runFrames(30);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_FALSE(DataCenter::getInstance()->m_dialogShowing);
}

TEST_F(MessageDialogsTest, TheButtonConfirmsAndWithoutRetryTheDialogOnlyCloses) {
    // This code shows the confirm button, and a null action is allowed: confirming then has
    // nothing to run.
    ConnectionErrorDialog* dialog = ConnectionErrorDialog::create(kConnectErrorDailyBonus, nullptr);
    const RefPtr<ConnectionErrorDialog> held(dialog);
    showFully(dialog);
    tap(centreOf(buttonsUnder(dialog->getContentNode())[0]));
    EXPECT_TRUE(dialog->isDismissing());
    director().runFrames(18);
    EXPECT_EQ(dialog->getParent(), nullptr);
    // Confirming closes just the dialog, while the Back key on the same kind of dialog ends the
    // game.
    EXPECT_FALSE(director().hasEnded());
}

TEST_F(MessageDialogsTest, ARetryNeverRunIsLetGoWhenTheSceneGoes) {
    bool gone = false;
    int runs = 0;
    // Starts with one reference, owned by the test. The action takes its own when it is created
    // with the witness as its argument.
    Witness* witness = new Witness(&gone);
    ConnectionErrorDialog* dialog =
        ConnectionErrorDialog::create(kConnectErrorNetwork, CallFuncO::create([&](Ref*) { ++runs; }, witness));
    // With the test's reference gone, what keeps the witness alive is the retry action inside the
    // dialog.
    witness->release();
    showFully(dialog);
    // Still alive after the entrance, so the action does hold a reference; without this check the
    // later one could pass for the wrong reason.
    EXPECT_FALSE(gone);
    // The dialog is not dismissed here. It goes with its scene, and even so it must free the
    // action and clear the open flag.
    director().replaceScene(Scene::create());
    director().runFrames(2);
    EXPECT_TRUE(gone);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(DataCenter::getInstance()->m_dialogShowing);
}

TEST_F(MessageDialogsTest, AnErrorDialogNeverShownClosesAtOnceAndStillRunsItsRetry) {
    int runs = 0;
    ConnectionErrorDialog* dialog = ConnectionErrorDialog::create(kConnectErrorLogin, CallFunc::create([&] { ++runs; }));
    // Added straight to the scene instead of through show, so there is no entrance behind it and
    // no exit to wait for.
    m_scene->addChild(dialog);
    director().runFrames(1);
    // The scene holds the only reference; closing removes it before the retry runs.
    press(keys::kCenter);
    // The local pointer may be dead after the press, so the test looks only at its own counter and
    // at the scene.
    EXPECT_EQ(runs, 1);
    // The one child left is the key recorder that SetUp added.
    EXPECT_EQ(m_scene->getChildrenCount(), 1u);
}

TEST_F(MessageDialogsTest, BackOnTheErrorDialogQuits) {
    showFully(ConnectionErrorDialog::create(kConnectErrorNetwork, nullptr));
    // One frame is enough, as Back ends the game without waiting for the dialog to close.
    press(keys::kBack);
    EXPECT_TRUE(director().hasEnded());
}

TEST_F(MessageDialogsTest, OnlyOneExitDialogAtATime) {
    GameExitDialog* first = GameExitDialog::create();
    ASSERT_NE(first, nullptr);
    showFully(first);
    // A second create gives null while one exists, so code that opens this dialog must be ready
    // for null.
    EXPECT_EQ(GameExitDialog::create(), nullptr);
    Label* text = messageLabel(first);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Wanna take a break?");
    EXPECT_EQ(text->getHorizontalAlignment(), TextHAlignment::Center);
    const std::vector<ButtonControl*> buttons = buttonsUnder(first->getContentNode());
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttonFrameName(buttons[0]), "dlg_resume_btn.png");
    // Resume and exit sit 150 to either side of the middle, 480 - 150 = 330 and 480 + 150 = 630.
    // Other tests tap these points directly.
    EXPECT_EQ(buttons[0]->getPosition(), Vec2(330, 155));
    EXPECT_EQ(buttonFrameName(buttons[1]), "dlg_exit_btn.png");
    EXPECT_EQ(buttons[1]->getPosition(), Vec2(630, 155));

    // Back resumes; once it has gone another may open.
    press(keys::kBack);
    // The press ran a single frame, so the first dialog is still in its exit and still blocks
    // another.
    EXPECT_EQ(GameExitDialog::create(), nullptr) << "still closing";
    director().runFrames(18);
    EXPECT_FALSE(director().hasEnded());
    EXPECT_FALSE(DataCenter::getInstance()->m_dialogShowing);
    GameExitDialog* second = GameExitDialog::create();
    ASSERT_NE(second, nullptr);
    showFully(second);
    // The centre key quits and Back resumes, the reverse of the error dialog, where Back is the
    // key that quits.
    press(keys::kCenter);
    EXPECT_TRUE(director().hasEnded());
}

TEST_F(MessageDialogsTest, TheExitDialogsButtonsResumeAndQuit) {
    GameExitDialog* dialog = GameExitDialog::create();
    showFully(dialog);
    tap({330, 155});
    EXPECT_TRUE(dialog->isDismissing());
    // The first dialog must be gone before the next create, which would otherwise return null.
    director().runFrames(18);
    showFully(GameExitDialog::create());
    tap({630, 155});
    EXPECT_TRUE(director().hasEnded());
    // One click for each of the two taps; showing and closing add no effect of their own.
    EXPECT_EQ(playedEffects(), (std::vector<std::string>{"sound/click.mp3", "sound/click.mp3"}));
}

TEST_F(MessageDialogsTest, EveryDialogTakesTheRemoteAndKeepsItFromTheScene) {
    DataCenter::getInstance()->m_dayBonus = {100};
    rankPlayerNinth();
    struct NoCollect : BonusCollectDialogDelegate {
        void onCollect() override {}
    } noCollect;
    const struct {
        const char* name;
        std::function<Dialog*()> create;
    } cases[] = {
        {"error", [] { return ConnectionErrorDialog::create(kConnectErrorNetwork, nullptr); }},
        {"exit", [] { return GameExitDialog::create(); }},
        {"about", [] { return AboutUsDialog::create(); }},
        {"message", [] { return MessageDialog::create("Hello"); }},
        {"suggested upgrade", [] { return UpgradeDialog::createSuggest("New"); }},
        {"forced upgrade", [] { return UpgradeDialog::createForce("New"); }},
        {"store", [] { return StoreDialog::create(); }},
        {"daily bonus", [] { return DailyBonusDialog::create(); }},
        {"bonus collect", [&] { return BonusCollectDialog::create(&noCollect, 100); }},
        {"tournament", [] { return TournamentDialog::create(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog* dialog = c.create();
        ASSERT_NE(dialog, nullptr);
        const RefPtr<Dialog> held(dialog);
        m_sceneKeys->heard.clear();
        showFully(dialog);
        EXPECT_TRUE(DataCenter::getInstance()->m_dialogShowing);
        EXPECT_TRUE(dialog->isKeypadEnabled());
        press(keys::kDown);
        // The scene still hears the key, with the flag that tells it to ignore it.
        ASSERT_EQ(m_sceneKeys->heard.size(), 1u);
        EXPECT_TRUE(m_sceneKeys->heard[0].dialogShowing);
        EXPECT_FALSE(dialog->isDismissing()) << "a key it does not use leaves it up";
        dialog->dismiss();
        director().runFrames(18);
        EXPECT_FALSE(DataCenter::getInstance()->m_dialogShowing);
    }
}

// The flag has to follow how many dialogs are open: the upper one closing must not clear it while
// the lower one still needs it.
TEST_F(MessageDialogsTest, TwoStackedDialogsKeepTheFlagUntilBothAreGone) {
    ConnectionErrorDialog* below = ConnectionErrorDialog::create(kConnectErrorNetwork, nullptr);
    showFully(below);
    AboutUsDialog* above = AboutUsDialog::create();
    const RefPtr<AboutUsDialog> held(above);
    showFully(above);
    above->closeAction();
    director().runFrames(18);
    EXPECT_EQ(above->getParent(), nullptr);
    EXPECT_TRUE(DataCenter::getInstance()->m_dialogShowing);
    below->dismiss();
    director().runFrames(18);
    EXPECT_FALSE(DataCenter::getInstance()->m_dialogShowing);
}

TEST_F(MessageDialogsTest, TheAboutBoxShowsItsPictureAndClosesOnBack) {
    AboutUsDialog* dialog = AboutUsDialog::create();
    const RefPtr<AboutUsDialog> held(dialog);
    // Checked before the first child is taken below, as an empty content node has none.
    ASSERT_EQ(dialog->getContentNode()->getChildrenCount(), 1u);
    const Node* picture = dialog->getContentNode()->getChildren()[0];
    EXPECT_EQ(picture->getPosition(), Vec2(480, 320));
    // A width above zero shows that the picture was found and loaded.
    EXPECT_GT(picture->getContentSize().width, 0);
    showFully(dialog);
    press(keys::kCenter);
    // The centre key has no job here, so the box stays up until Back.
    EXPECT_FALSE(dialog->isDismissing());
    press(keys::kBack);
    EXPECT_TRUE(dialog->isDismissing());
    // Two keys were pressed and one click was heard, so the key that does nothing is silent.
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"sound/click.mp3"});
}

TEST_F(MessageDialogsTest, TheMessageDialogShowsItsTextAndClosesOnOk) {
    MessageDialog* dialog = MessageDialog::create("Your coins are on the way.");
    const RefPtr<MessageDialog> held(dialog);
    // Asserted once, as the next lines look the label up again and use it without a check.
    ASSERT_NE(messageLabel(dialog), nullptr);
    EXPECT_EQ(messageLabel(dialog)->getString(), "Your coins are on the way.");
    EXPECT_EQ(messageLabel(dialog)->getHorizontalAlignment(), TextHAlignment::Center);
    const std::vector<ButtonControl*> buttons = buttonsUnder(dialog->getContentNode());
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttonFrameName(buttons[0]), "dlg_confirm_btn.png");
    showFully(dialog);
    // The position is not compared in this test; the dialog closing shows that the button covers
    // this point.
    tap({480, 155});
    director().runFrames(18);
    EXPECT_EQ(dialog->getParent(), nullptr);
}

TEST_F(MessageDialogsTest, TheUpdateDialogsOpenTheUpdateThroughTheShell) {
    DataCenter::getInstance()->m_updateUrl = "http://example.test/update";
    UpgradeDialog* force = UpgradeDialog::createForce("Please update.");
    const RefPtr<UpgradeDialog> heldForce(force);
    std::vector<ButtonControl*> buttons = buttonsUnder(force->getContentNode());
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttonFrameName(buttons[0]), "dlg_upgrade_btn.png");
    EXPECT_EQ(buttons[0]->getPosition(), Vec2(480, 155));
    showFully(force);
    tap({480, 155});
    ASSERT_EQ(m_shellCalls.size(), 1u);
    EXPECT_EQ(m_shellCalls[0].method, "updateUrl");
    EXPECT_EQ(m_shellCalls[0].argument, "http://example.test/update");
    // A forced update stays up: a player back from the store page can update or quit, never stuck.
    EXPECT_FALSE(force->isDismissing());
    force->dismiss();
    director().runFrames(18);

    DataCenter::getInstance()->m_updateUrl.clear();
    UpgradeDialog* suggest = UpgradeDialog::createSuggest("A new version is out.");
    const RefPtr<UpgradeDialog> heldSuggest(suggest);
    buttons = buttonsUnder(suggest->getContentNode());
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttonFrameName(buttons[0]), "dlg_later_btn.png");
    EXPECT_EQ(buttonFrameName(buttons[1]), "dlg_upgrade_btn.png");
    showFully(suggest);
    tap({330, 155});
    EXPECT_EQ(m_shellCalls.size(), 1u) << "later opens nothing";
    EXPECT_TRUE(suggest->isDismissing());
    director().runFrames(18);

    UpgradeDialog* again = UpgradeDialog::createSuggest("A new version is out.");
    showFully(again);
    tap({630, 155});
    ASSERT_EQ(m_shellCalls.size(), 2u);
    EXPECT_EQ(m_shellCalls[1].method, "updateMe");
}

// Checks only that the pictures can be written. Their content is not compared, so they are for
// looking at.
TEST_F(MessageDialogsTest, Screenshots) {
    ConnectionErrorDialog* dialog = ConnectionErrorDialog::create(kConnectErrorMatch, nullptr);
    showFully(dialog);
    writeScreenshot("connection_error_6");
    dialog->dismiss();
    director().runFrames(18);
    showFully(GameExitDialog::create());
    writeScreenshot("game_exit");
}

}  // namespace
