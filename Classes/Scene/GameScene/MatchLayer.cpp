#include "Scene/GameScene/MatchLayer.h"

#include <algorithm>
#include <cstdint>

#include "Data/CustomUtil.h"
#include "Dialog/TournamentDialog.h"
#include "Network/GetMatchAPI.h"
#include "Network/MatchCenter.h"
#include "Scene/GameScene/MatchCards.h"
#include "Widget/GGButton.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/graphics/SpriteFrameCache.h"

namespace {

// Names the pending poll so that onExit and onTimesUp can unschedule it.
constexpr const char* kPollKey = "match_poll";
constexpr int kUpdateAllowanceSeconds = 5;

GGButton* makeTabButton(const char* dark, const char* light) {
    engine::Dictionary* images = engine::Dictionary::create();
    images->setObject(engine::String::create(dark), "normal");
    // Held, a tab shows already as the chosen one it is about to become.
    images->setObject(engine::String::create(light), "highlight");
    images->setObject(engine::String::create(light), "disable");
    return GGButton::create(images, true);
}

}  // namespace

MatchLayer* MatchLayer::create() { return engine::createAutoreleased<MatchLayer>(); }

bool MatchLayer::init() {
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("ui/match.plist", "ui/match.pvr.ccz");
    if (!Sprite::init() || !initWithSpriteFrameName("match_bg.png")) {
        return false;
    }
    const float w = getContentSize().width;
    const float top = getContentSize().height - 65;

    // Entered without standings (the player chose to play without them), the panel waits for
    // the first answer with its no-tournament picture instead of an empty running tournament.
    const bool standings = MatchCenter::getInstance()->hasStandings();
    m_lastState = standings ? MatchCenter::kMatching : MatchCenter::kOther;
    MatchCenter::getInstance()->m_matchStatus = m_lastState;

    m_timer = Timer::create(timeLeft(false), nullptr);
    m_stateLayer = MatchStateLayer::create();
    m_tabBar = engine::Sprite::createWithSpriteFrameName("match_btn_bg.png");
    m_rankButton = makeTabButton("rank_btn_dark.png", "rank_btn_light.png");
    m_topButton = makeTabButton("top_btn_dark.png", "top_btn_light.png");
    m_rankLayer = RankLayer::create();
    m_topLayer = TopLayer::create();
    if (!m_timer || !m_stateLayer || !m_tabBar || !m_rankButton || !m_topButton || !m_rankLayer || !m_topLayer) {
        return false;
    }
    m_timer->setPosition(w / 2, top);
    addChild(m_timer);
    m_timer->start();
    m_stateLayer->setPosition(w / 2, top - 72);
    addChild(m_stateLayer);

    m_tabBar->setPosition(w / 2, top - 145);
    addChild(m_tabBar);
    const engine::Size bar = m_tabBar->getContentSize();
    m_rankButton->setPosition(bar.width / 2 - m_rankButton->getContentSize().width / 2, bar.height / 2);
    m_rankButton->addHandler(engine::ControlEvent::TouchUpInside, [this](auto*, auto) { rankAction(); });
    m_rankButton->setEnabled(false);
    m_tabBar->addChild(m_rankButton);
    m_topButton->setPosition(bar.width / 2 + m_topButton->getContentSize().width / 2, bar.height / 2);
    m_topButton->addHandler(engine::ControlEvent::TouchUpInside, [this](auto*, auto) { topAction(); });
    m_tabBar->addChild(m_topButton);

    m_rankLayer->setPosition(w / 2, top - 371);
    addChild(m_rankLayer);
    m_topLayer->setPosition(w / 2, top - 371);
    m_topLayer->setVisible(false);
    addChild(m_topLayer);
    showTournament(standings);
    return true;
}

// The request was created with this object as its receiver, so it must not outlive it.
MatchLayer::~MatchLayer() { cancelRequest(); }

// Seconds left in the current period, from the times last received less the time passed since.
// With an end of 1000, a current time of 940 and an answer 20000 ms old, 40 remain, or 45 with the
// allowance. An overdue period gives a negative number.
int MatchLayer::timeLeft(bool withAllowance) {
    const MatchCenter& match = *MatchCenter::getInstance();
    const int64_t end = match.m_matchStatus == MatchCenter::kFrozen ? match.m_frozenEndTime : match.m_endTime;
    const int64_t elapsed = (CustomUtil::getCurrentTime() - match.m_receivedTime) / 1000;
    const int64_t left = end - match.m_currentTime - elapsed + (withAllowance ? kUpdateAllowanceSeconds : 0);
    return static_cast<int>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
}

void MatchLayer::onEnterTransitionDidFinish() {
    Sprite::onEnterTransitionDidFinish();
    scheduleNextPoll();
}

void MatchLayer::onExit() {
    unschedule(kPollKey);
    cancelRequest();
    Sprite::onExit();
}

// Scheduled once rather than repeating, so the wait starts after an answer and a slow request is
// not overtaken by the next poll.
void MatchLayer::scheduleNextPoll() {
    scheduleOnce([this](float) { getMatchInfo(); }, kPollSeconds, kPollKey);
}

void MatchLayer::cancelRequest() {
    if (m_getMatchAPI) {
        m_getMatchAPI->cancel();
        m_getMatchAPI.reset();
    }
}

void MatchLayer::getMatchInfo() {
    cancelRequest();
    m_getMatchAPI = GetMatchAPI::create(this);
    if (m_getMatchAPI) {
        m_getMatchAPI->start();
    }
}

void MatchLayer::requestFinished(GGHTTPRequest* request) {
    // Ignores an answer from a request that has since been replaced or dropped.
    if (request != m_getMatchAPI.get()) {
        return;
    }
    // Read before the reset below, which gives up this layer's hold on the request.
    const bool success = static_cast<BaseNetworkRequest*>(request)->m_success;
    m_getMatchAPI.reset();
    if (success) {
        engine::log("m_getMatchAPI isSuccess");
        updateInfo();
    } else {
        engine::log("m_getMatchAPI is not Success");
    }
    scheduleNextPoll();
}

void MatchLayer::requestFailed(GGHTTPRequest* request) {
    if (request != m_getMatchAPI.get()) {
        return;
    }
    engine::log("m_getMatchAPI failed");
    m_getMatchAPI.reset();
    scheduleNextPoll();
}

void MatchLayer::updateInfo() {
    const MatchCenter& match = *MatchCenter::getInstance();
    if (match.m_matchStatus == MatchCenter::kOther) {
        engine::log("No match yet");
        return;
    }
    showTournament(true);
    const int left = timeLeft(true);
    const bool changed =
        match.m_matchStatus != m_lastState || (m_lastTourId != 0 && m_lastTourId != match.m_currentTourId);
    if (changed) {
        if (m_lastState == MatchCenter::kMatching) {
            showResultDialog();
            topAction();
        } else if (match.m_matchStatus == MatchCenter::kMatching) {
            rankAction();
        }
        m_lastState = match.m_matchStatus;
        m_timer->resetTimer(left);
    } else {
        m_timer->fixTimer(left);
    }
    m_lastTourId = match.m_currentTourId;
    m_stateLayer->updateInfo();
    m_rankLayer->updateInfo();
    m_topLayer->updateInfo();
}

void MatchLayer::showTournament(bool shown) {
    m_timer->setVisible(shown);
    m_tabBar->setVisible(shown);
    m_rankLayer->setVisible(shown && !m_rankButton->isEnabled());
    m_topLayer->setVisible(shown && !m_topButton->isEnabled());
}

void MatchLayer::rankAction() {
    engine::log("rankAction");
    m_topButton->setEnabled(true);
    m_rankButton->setEnabled(false);
    m_rankLayer->setVisible(true);
    m_topLayer->setVisible(false);
}

void MatchLayer::topAction() {
    engine::log("topAction");
    m_topButton->setEnabled(false);
    m_rankButton->setEnabled(true);
    m_rankLayer->setVisible(false);
    m_topLayer->setVisible(true);
}

void MatchLayer::onTimesUp() {
    // Drops the waiting poll, which would otherwise fire during this request, cancel it and start
    // another.
    unschedule(kPollKey);
    getMatchInfo();
}

void MatchLayer::showResultDialog() {
    if (TournamentDialog* dialog = TournamentDialog::create()) {
        dialog->show();
    }
}
