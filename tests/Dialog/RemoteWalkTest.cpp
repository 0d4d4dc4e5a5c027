// Every dialog answered with the remote alone: left and right walk the lit focus frame over each
// of its buttons, the frame sits on the button centre would press, and centre on each button does
// that button's job. Each dialog and button is its own case on a fresh scene, since some quit.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Data/DataCenter.h"
#include "Dialog/BonusCollectDialog.h"
#include "Dialog/ConnectionErrorDialog.h"
#include "Dialog/GameExitDialog.h"
#include "Dialog/MessageDialog.h"
#include "Dialog/TournamentDialog.h"
#include "Dialog/UpgradeDialog.h"
#include "DialogTestSupport.h"
#include "Widget/GGButton.h"
#include "engine/actions/CallFunc.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/scene/KeypadDispatcher.h"

using namespace engine;

namespace {

enum class Outcome { Closes, Quits, Retries, UpdatesAndCloses, UpdatesAndStays, Collects };

// What the pressed button's job left behind.
struct Traces {
    int retries = 0;
    int collects = 0;
};

struct CollectCounter : BonusCollectDialogDelegate {
    explicit CollectCounter(Traces* traces) : traces(traces) {}
    void onCollect() override { ++traces->collects; }
    Traces* traces;
};

struct WalkCase {
    const char* name;
    std::function<Dialog*(Traces*, CollectCounter*)> create;
    // Left to right, and where the focus starts.
    std::vector<std::string> buttons;
    int startFocus;
    std::vector<Outcome> outcomes;
};

const std::vector<WalkCase>& walkCases() {
    static const std::vector<WalkCase> cases = {
        {"error_retry",
         [](Traces* t, CollectCounter*) {
             return ConnectionErrorDialog::create(kConnectErrorLogin, CallFunc::create([t] { ++t->retries; }));
         },
         {"dlg_retry_btn.png"}, 0, {Outcome::Retries}},
        {"error_confirm", [](Traces*, CollectCounter*) { return ConnectionErrorDialog::create(kConnectErrorMatch, nullptr); },
         {"dlg_confirm_btn.png"}, 0, {Outcome::Closes}},
        {"exit", [](Traces*, CollectCounter*) { return GameExitDialog::create(); },
         {"dlg_resume_btn.png", "dlg_exit_btn.png"}, 1, {Outcome::Closes, Outcome::Quits}},
        {"message", [](Traces*, CollectCounter*) { return MessageDialog::create("Hello"); }, {"dlg_confirm_btn.png"}, 0,
         {Outcome::Closes}},
        {"suggested_update", [](Traces*, CollectCounter*) { return UpgradeDialog::createSuggest("New"); },
         {"dlg_later_btn.png", "dlg_upgrade_btn.png"}, 1, {Outcome::Closes, Outcome::UpdatesAndCloses}},
        {"forced_update", [](Traces*, CollectCounter*) { return UpgradeDialog::createForce("Old"); },
         {"dlg_upgrade_btn.png"}, 0, {Outcome::UpdatesAndStays}},
        {"bonus_collect", [](Traces*, CollectCounter* counter) { return BonusCollectDialog::create(counter, 100); },
         {"daily_collect_btn.png"}, 0, {Outcome::Collects}},
        {"tournament", [](Traces*, CollectCounter*) { return TournamentDialog::create(); }, {"dlg_close_confirm_btn.png"}, 0,
         {Outcome::Closes}},
    };
    return cases;
}

struct WalkStep {
    std::size_t walkCase;
    int button;
};

void PrintTo(const WalkStep& step, std::ostream* out) {
    *out << walkCases()[step.walkCase].name << " button " << step.button;
}

std::vector<WalkStep> walkSteps() {
    std::vector<WalkStep> steps;
    for (std::size_t c = 0; c < walkCases().size(); ++c) {
        for (std::size_t b = 0; b < walkCases()[c].buttons.size(); ++b) {
            steps.push_back({c, static_cast<int>(b)});
        }
    }
    return steps;
}

class RemoteWalkTest : public DialogTest, public testing::WithParamInterface<WalkStep> {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        SpriteFrameCache::shared().addSpriteFramesWithFile("ui/daily_bonus.plist", "ui/daily_bonus.pvr.ccz");
        DataCenter::getInstance()->m_updateUrl = "http://example.test/update";
        rankPlayerNinth();
    }
    // The frame is centred on the focused button, in the same parent.
    static void expectFrameOn(const ButtonFocus& focus) {
        const GGButton* button = focus.getFocusedButton();
        ASSERT_NE(button, nullptr);
        ASSERT_NE(focus.getFrame(), nullptr);
        EXPECT_TRUE(focus.getFrame()->isVisible());
        EXPECT_EQ(focus.getFrame()->getParent(), button->getParent());
        EXPECT_EQ(focus.getFrame()->getPosition(), button->getPosition());
        EXPECT_GT(focus.getFrame()->getContentSize().width, button->getBoundingBox().size.width);
        EXPECT_GT(focus.getFrame()->getContentSize().height, button->getBoundingBox().size.height);
    }
};

TEST_P(RemoteWalkTest, KeysAloneReachAndPressTheButton) {
    const WalkCase& c = walkCases()[GetParam().walkCase];
    const int target = GetParam().button;
    Traces traces;
    CollectCounter counter(&traces);
    Dialog* dialog = c.create(&traces, &counter);
    ASSERT_NE(dialog, nullptr);
    const RefPtr<Dialog> held(dialog);
    dialog->show();
    director().runFrames(18);

    const ButtonFocus& focus = dialog->getButtonFocus();
    EXPECT_EQ(focus.getFocusedIndex(), c.startFocus);
    expectFrameOn(focus);
    // Walk to the left end (one press too many stays there), then right to the target.
    for (std::size_t i = 0; i <= c.buttons.size(); ++i) {
        press(keys::kLeft);
    }
    EXPECT_EQ(focus.getFocusedIndex(), 0);
    for (int i = 0; i < target; ++i) {
        press(keys::kRight);
    }
    ASSERT_EQ(focus.getFocusedIndex(), target);
    EXPECT_EQ(buttonFrameName(focus.getFocusedButton()), c.buttons[static_cast<std::size_t>(target)]);
    expectFrameOn(focus);
    EXPECT_FALSE(dialog->isDismissing()) << "walking presses nothing";
    EXPECT_TRUE(m_shellCalls.empty());

    press(keys::kCenter);
    const Outcome outcome = c.outcomes[static_cast<std::size_t>(target)];
    EXPECT_EQ(director().hasEnded(), outcome == Outcome::Quits);
    EXPECT_EQ(traces.retries, outcome == Outcome::Retries ? 1 : 0);
    EXPECT_EQ(traces.collects, outcome == Outcome::Collects ? 1 : 0);
    const bool updates = outcome == Outcome::UpdatesAndCloses || outcome == Outcome::UpdatesAndStays;
    EXPECT_EQ(m_shellCalls.size(), updates ? 1u : 0u);
    if (outcome != Outcome::Quits) {
        EXPECT_EQ(dialog->isDismissing(), outcome != Outcome::UpdatesAndStays);
    }
    // Every button clicks but the collect button, whose coins make their own sound.
    EXPECT_EQ(playedEffects().size(), outcome == Outcome::Collects ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(EveryDialogButton, RemoteWalkTest, testing::ValuesIn(walkSteps()),
                         [](const testing::TestParamInfo<WalkStep>& info) {
                             return std::string(walkCases()[info.param.walkCase].name) + "_" +
                                    std::to_string(info.param.button);
                         });

}  // namespace
