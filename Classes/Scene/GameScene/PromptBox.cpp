#include "Scene/GameScene/PromptBox.h"

#include <string>

#include "Data/CustomUtil.h"
#include "Network/GetNotificationAPI.h"
#include "Widget/AvatarView.h"
#include "Widget/GGColor.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Composite.h"
#include "engine/actions/Fade.h"
#include "engine/actions/Move.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/graphics/SpriteFrameCache.h"

namespace {

constexpr const char* kPollKey = "prompt_poll";
constexpr engine::Color3B kNameColor{255, 200, 0};
constexpr engine::Color3B kAmountColor{255, 0, 0};

struct Wording {
    const char* opening;
    const char* verb;
    const char* closing;
};

constexpr Wording kWordings[] = {
    {"Awesome! ", " won ", " coins!"},
    {nullptr, " won ", " coins just now! Congratulations!"},
    {"Gosh! ", " won ", " coins, what a GOOD day!"},
    {"Wow! ", " won ", " coins, NICE bet!"},
    {nullptr, " won ", " coins. Cool!"},
    {"Aha! ", " won ", " coins. Good Luck!"},
    {"So hot! ", " just won ", " coins."},
    {nullptr, " was paid ", " coins just now. NICE bet!"},
    {"Coins rain down! ", " just won ", " coins."},
};

void addSegment(engine::Array* segments, const std::string& text, const engine::Color3B* color = nullptr) {
    engine::Dictionary* segment = engine::Dictionary::create();
    segment->setObject(engine::String::create(text), "content");
    if (color) {
        segment->setObject(GGColor3B::create(*color), "color");
    }
    segments->addObject(segment);
}

}  // namespace

PromptBox* PromptBox::create() { return engine::createAutoreleased<PromptBox>(); }

bool PromptBox::init() {
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("ui/topbar.plist", "ui/topbar.pvr.ccz");
    if (!Sprite::init() || !initWithSpriteFrameName("prompt_bg.png")) {
        return false;
    }
    m_avatar = AvatarView::create({37, 37});
    m_marquee = PromptBoxMarquee::create(this, {350, 63}, "Arial", 20, false);
    if (!m_avatar || !m_marquee) {
        return false;
    }
    m_avatar->setPosition(90, 33);
    m_avatar->setOpacity(0);
    addChild(m_avatar);
    m_marquee->setPosition(300, 41);
    addChild(m_marquee);
    hideMessageString();
    // At rest the box waits behind the bar, reaching past the screen's top: it shows only while
    // it brings a message down.
    setVisible(false);
    return true;
}

PromptBox::~PromptBox() { cancelRequest(); }

void PromptBox::onEnterTransitionDidFinish() {
    Sprite::onEnterTransitionDidFinish();
    scheduleNextPoll();
}

void PromptBox::onExit() {
    unschedule(kPollKey);
    cancelRequest();
    Sprite::onExit();
}

// One-shot, with the interval of the latest good answer; the key lets onExit take back a poll that
// is still waiting.
void PromptBox::scheduleNextPoll() {
    scheduleOnce([this](float) { updateInfo(); }, static_cast<float>(m_pollInterval), kPollKey);
}

void PromptBox::cancelRequest() {
    if (m_notificationAPI) {
        m_notificationAPI->cancel();
        m_notificationAPI.reset();
    }
}

void PromptBox::updateInfo() {
    cancelRequest();
    m_notificationAPI = GetNotificationAPI::create(this);
    if (m_notificationAPI) {
        m_notificationAPI->start();
    }
}

void PromptBox::requestFinished(GGHTTPRequest* request) {
    if (request != m_notificationAPI.get()) {
        return;
    }
    // The cast holds because m_notificationAPI is filled only from GetNotificationAPI::create.
    const auto* answer = static_cast<GetNotificationAPI*>(request);
    if (answer->m_success) {
        showMessage(answer->getNotification());
        // An interval below 1, such as 0, falls back to 5 s, so the box does not poll without a
        // pause.
        m_pollInterval = answer->getCDTime() < 1 ? kDefaultPollSeconds : answer->getCDTime();
    } else {
        engine::log("notify not successful");
    }
    m_notificationAPI.reset();
    scheduleNextPoll();
}

void PromptBox::requestFailed(GGHTTPRequest* request) {
    if (request != m_notificationAPI.get()) {
        return;
    }
    m_notificationAPI.reset();
    scheduleNextPoll();
}

void PromptBox::showMessage(const NotificationInfo& info) {
    if (!m_ready) {
        return;
    }
    // Ids must grow: after win 41 has been shown, 41 or 40 is dropped and 42 passes. A win that
    // arrives while the box is busy is not recorded, so a later poll can still show it.
    if (info.lastWinId <= m_lastWinId) {
        engine::log("not new");
        return;
    }
    m_lastWinId = info.lastWinId;
    m_ready = false;
    m_marquee->setContent(buildContent(info.lastWin, info.player));
    if (info.player.valid) {
        m_avatar->setAvatarUrl(info.player.playerId, info.player.avatar);
    }
    showPrompt();
}

engine::Array* PromptBox::buildContent(const WinInfo& win, const ParticipantInfo& winner) {
    const Wording& wording = kWordings[CustomUtil::randNum() % 9];
    engine::Array* segments = engine::Array::create();
    if (wording.opening) {
        addSegment(segments, wording.opening);
    }
    addSegment(segments, winner.name, &kNameColor);
    addSegment(segments, wording.verb);
    addSegment(segments, "$ " + CustomUtil::formatCoins(win.win), &kAmountColor);
    addSegment(segments, wording.closing);
    return segments;
}

engine::Size PromptBox::barSize() const {
    return getParent() ? getParent()->getContentSize() : engine::Size();
}

void PromptBox::showPrompt() {
    stopAllActions();
    setVisible(true);
    m_avatar->setOpacity(0);
    const engine::Size bar = barSize();
    runAction(engine::Sequence::create(engine::MoveTo::create(kSlideDownSeconds, {bar.width / 2, -bar.height}),
                                       engine::CallFunc::create([this] { showMessageString(); })));
}

void PromptBox::showMessageString() {
    m_avatar->runAction(engine::FadeIn::create(kAvatarFadeSeconds));
    m_marquee->setVisible(true);
}

void PromptBox::hideMessageString() {
    m_avatar->runAction(engine::FadeOut::create(kAvatarFadeSeconds));
    m_marquee->setVisible(false);
}

void PromptBox::showFinished() {
    hideMessageString();
    const engine::Size bar = barSize();
    runAction(engine::Sequence::create(engine::DelayTime::create(0.2f), engine::MoveTo::create(1.0f, {bar.width / 2, 50}),
                                       engine::CallFunc::create([this] {
                                           setVisible(false);
                                           messageShownFinished();
                                       })));
}
