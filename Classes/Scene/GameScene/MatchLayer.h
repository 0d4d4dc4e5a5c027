// The tournament panel at the left of the game scene: the clock, the players count and prize
// pool, and two tabs (the ranking around the player, the three leaders). It asks for fresh
// standings every 10 s and shows the result dialog when a tournament ends.
#pragma once

#include <cstdint>

#include "Network/GGHTTPRequest.h"
#include "Network/GGHTTPRequestDelegate.h"
#include "Scene/GameScene/Timer.h"
#include "engine/base/Ref.h"
#include "engine/graphics/Sprite.h"

class GGButton;
class MatchStateLayer;
class RankLayer;
class TopLayer;

class MatchLayer : public engine::Sprite, public TimerDelegate, public GGHTTPRequestDelegate {
public:
    using Sprite::init;
    static constexpr float kPollSeconds = 10.0f;

    static MatchLayer* create();
    bool init() override;
    ~MatchLayer() override;

    void getMatchInfo();
    void updateInfo();
    void rankAction();
    void topAction();
    void onTimesUp() override;

    void requestFinished(GGHTTPRequest* request) override;
    void requestFailed(GGHTTPRequest* request) override;

    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Seconds left of the running tournament or pause, from the last answer and the local time
    // since it arrived; the periodic update allows 5 s more.
    static int timeLeft(bool withAllowance);

    Timer* getTimer() const { return m_timer; }
    MatchStateLayer* getStateLayer() const { return m_stateLayer; }
    RankLayer* getRankLayer() const { return m_rankLayer; }
    TopLayer* getTopLayer() const { return m_topLayer; }
    GGButton* getRankButton() const { return m_rankButton; }
    GGButton* getTopButton() const { return m_topButton; }

private:
    void scheduleNextPoll();
    // Without a tournament the panel shows only its no-tournament picture: no clock, tabs or cards.
    void showTournament(bool shown);
    void showResultDialog();
    void cancelRequest();

    Timer* m_timer = nullptr;
    GGButton* m_rankButton = nullptr;
    GGButton* m_topButton = nullptr;
    engine::Sprite* m_tabBar = nullptr;
    MatchStateLayer* m_stateLayer = nullptr;
    TopLayer* m_topLayer = nullptr;
    RankLayer* m_rankLayer = nullptr;
    int m_lastState = 0;
    int64_t m_lastTourId = 0;
    engine::RefPtr<GGHTTPRequest> m_getMatchAPI;
};
