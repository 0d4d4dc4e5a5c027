#include "Dialog/TournamentDialog.h"

#include <cstdio>

#include "Data/CustomUtil.h"
#include "Dialog/DialogParts.h"
#include "Widget/SheetFrames.h"
#include "Network/MatchCenter.h"
#include "Platform/SoundManager.h"
#include "Widget/AvatarView.h"
#include "Widget/GGButton.h"
#include "engine/base/Log.h"
#include "engine/scene/KeypadDispatcher.h"
#include "engine/events/NotificationCenter.h"

using namespace engine;

namespace {

constexpr Color3B kPrizeTitleColor{190, 190, 190};
constexpr Color3B kPrizeColor{247, 197, 25};

}  // namespace

TournamentDialog* TournamentDialog::create() { return createAutoreleased<TournamentDialog>(); }

// Covers a dialog that is destroyed without passing through onExit(); after onExit() this finds no
// request and does nothing.
TournamentDialog::~TournamentDialog() { cancelRequest(); }

// The last two digits are tested before the last one, because 11 to 13 break the pattern: 21 gives
// "st" and 112 gives "th", although 112 ends in 2.
const char* TournamentDialog::ordinalSuffix(int rank) {
    const int lastTwo = rank % 100;
    if (lastTwo == 11 || lastTwo == 12 || lastTwo == 13) {
        return "th";
    }
    switch (rank % 10) {
        case 1:
            return "st";
        case 2:
            return "nd";
        case 3:
            return "rd";
        default:
            return "th";
    }
}

std::string TournamentDialog::placeText(int rank) {
    switch (rank) {
        case 1:
            return "Congratulations!\nYou won the tournament.";
        case 2:
            return "Congratulations!\nYou came second in the tournament.";
        case 3:
            return "Congratulations!\nYou came third in the tournament.";
        default:
            break;
    }
    // No place, or a place the server cannot mean.
    if (rank <= 0) {
        return {};
    }
    char text[96];
    std::snprintf(text, sizeof text, "You finished the tournament in %d%s place.", rank, ordinalSuffix(rank));
    return text;
}

bool TournamentDialog::init() {
    const MatchInfo entry = MatchCenter::getInstance()->findUserRank();
    if (!entry.valid || entry.win <= 0 || !Dialog::init()) {
        return false;
    }
    Node* content = getContentNode();
    sheet_frames::addFrame(content, "dlg_bg.png", {480, 320});
    sheet_frames::addFrame(content, "dlg_tournament_title.png", {480, 479});
    AvatarView* avatar = AvatarView::create({100, 100});
    if (avatar) {
        avatar->setPosition(480, 344);
        content->addChild(avatar);
        if (entry.participant.valid) {
            avatar->setAvatarUrl(entry.participant.playerId, entry.participant.avatar);
        }
    }
    Node* shadow = sheet_frames::addFrame(content, "dlg_tournament_shadow.png", {480, 173});
    if (shadow) {
        shadow->setScaleX(0.995f);
    } else {
        shadow = content;
    }
    const Size shadowSize = shadow->getContentSize();

    const int rank = entry.rank;
    if (rank >= 1 && rank <= 3) {
        m_getUserInfoAPI = GetUserInfoAPI::create(this);
        if (m_getUserInfoAPI) {
            m_getUserInfoAPI->start();
        }
        const Vec2 place{340, 344};
        if (avatar) {
            avatar->setPosition(place);
        }
        const MatchInfo top = MatchCenter::getInstance()->findUserTop();
        if (top.valid) {
            Label* title = Label::create("PRIZE", "Arial", 30);
            title->setColor(kPrizeTitleColor);
            title->setPosition(place.x + 280, place.y + 27);
            content->addChild(title);
            Label* prize = Label::create("$" + CustomUtil::formatCoins(top.bonus), "Arial", 50);
            prize->setColor(kPrizeColor);
            prize->setPosition(place.x + 280, place.y - 21);
            content->addChild(prize);
        } else {
            log("No top Info!");
        }
    }
    Label* text = Label::create(placeText(rank), "Arial", 25, {550, 200}, TextHAlignment::Center, TextVAlignment::Center);
    text->setPosition(shadowSize.width / 2, shadowSize.height - 35);
    shadow->addChild(text);

    if (GGButton* close = dialog_parts::createFrameButton("dlg_close_confirm_btn.png", 25, [this] { closeAction(); })) {
        close->setPosition(shadowSize.width / 2, shadowSize.height / 2 - 28);
        shadow->addChild(close);
        m_buttonFocus.attach({close}, 0);
    }

    setKeypadEnabled(true);
    return true;
}

void TournamentDialog::closeAction() {
    SoundManager::getInstance()->playClick();
    dismiss();
}

void TournamentDialog::keypadPress(int keyCode) {
    // Without its button (missing art) centre still closes it.
    if (keyCode == keys::kBack || (keyCode == keys::kCenter && !m_buttonFocus.pressFocused())) {
        dismiss();
    }
}

void TournamentDialog::requestFinished(GGHTTPRequest* request) {
    if (request != m_getUserInfoAPI.get()) {
        return;
    }
    if (m_getUserInfoAPI->m_success) {
        NotificationCenter::shared().postNotification("updateAccount");
        NotificationCenter::shared().postNotification("creditChange");
    } else {
        log("m_getUserInfoAPI not successful");
    }
    // Dropping the reference inside the callback is possible because the request keeps one of its
    // own from start() until update() has finished with it.
    m_getUserInfoAPI.reset();
}

void TournamentDialog::requestFailed(GGHTTPRequest* request) {
    if (request != m_getUserInfoAPI.get()) {
        return;
    }
    log("m_getUserInfoAPI failed");
    m_getUserInfoAPI.reset();
}

// Can be called repeatedly: the member is emptied after the first cancel, so later calls have no
// effect.
void TournamentDialog::cancelRequest() {
    if (m_getUserInfoAPI) {
        m_getUserInfoAPI->cancel();
        m_getUserInfoAPI.reset();
    }
}

void TournamentDialog::onEnter() {
    Dialog::onEnter();
    // A dialog already on its way out gets no new timer.
    if (!isDismissing()) {
        delayDismiss(kAutoCloseSeconds);
    }
}

void TournamentDialog::onExit() {
    cancelRequest();
    Dialog::onExit();
}

void TournamentDialog::dialogWillAppear() { setDialogShowing(true); }

// Stops the pending automatic close, so that it cannot fire on a dialog the player has closed by
// hand.
void TournamentDialog::dialogWillDisappear() { cancelDelayDismiss(); }

void TournamentDialog::dialogDidDisappear() { setDialogShowing(false); }
