// The strip across the top of the game scene: balance, level and experience, and the timed
// free-coins bonus (a count-down, then a blinking button that collects by itself 3 s later).
// Collected coins fly to the balance, which then counts up. The winner ticker hangs behind it.
#pragma once

#include <functional>

#include "Network/GGHTTPRequest.h"
#include "Network/GGHTTPRequestDelegate.h"
#include "engine/base/Ref.h"
#include "engine/graphics/Sprite.h"

namespace engine {
class Label;
class ProgressTimer;
}  // namespace engine
class GGButton;
class NumberLabel;
class PromptBox;

class NoticeBanner;

class TopBar : public engine::Sprite, public GGHTTPRequestDelegate {
public:
    using Sprite::init;
    static constexpr float kAutoCollectSeconds = 3.0f;
    static constexpr float kRetrySeconds = 15.0f;
    static constexpr int kFlyingCoins = 30;

    static TopBar* create();
    bool init() override;
    ~TopBar() override;

    void collectAction();
    // Asks for the free coins without the click: also the RETRY of a failed collection.
    void sendCollectReq();
    void updateAccount();
    static void postCoinChange(float seconds);

    void sendGetNextBonusReq();
    void resetCollectBtn();
    void setEndTime(long long endTime);
    void updateCDTime();
    void onCDTimesUp();
    void playCoinFly();
    void initValue();

    void requestFinished(GGHTTPRequest* request) override;
    void requestFailed(GGHTTPRequest* request) override;

    void onEnterTransitionDidFinish() override;
    void onExit() override;

    PromptBox* getPromptBox() const { return m_promptBox; }
    const NumberLabel* getBalanceLabel() const { return m_balance; }
    const engine::Label* getLevelLabel() const { return m_level; }
    const engine::Label* getBonusLabel() const { return m_bonusLabel; }
    const engine::Label* getCountDownLabel() const { return m_countDown; }
    const engine::ProgressTimer* getExperienceBar() const { return m_experienceBar; }
    GGButton* getBonusButton() const { return m_bonusButton; }
    GGButton* getMenuButton() const { return m_menuButton; }
    // What a click on the menu button does.
    void setMenuAction(std::function<void()> action) { m_menuAction = std::move(action); }
    // Says when the next free coins are due, to a player who asks before then.
    const NoticeBanner* getNotice() const { return m_notice; }

private:
    // The bonus label shows the amount the collection will credit, alternating with "FREE
    // COINS" every 3 s.
    void runBonusLabel();
    bool isCountingDown() const;
    void showDueBonus();
    void cancelRequests();
    static float experiencePercentage();

    PromptBox* m_promptBox = nullptr;
    engine::ProgressTimer* m_experienceBar = nullptr;
    NumberLabel* m_balance = nullptr;
    engine::Label* m_level = nullptr;
    engine::Label* m_bonusLabel = nullptr;
    GGButton* m_bonusButton = nullptr;
    GGButton* m_menuButton = nullptr;
    std::function<void()> m_menuAction;
    engine::Label* m_countDown = nullptr;
    NoticeBanner* m_notice = nullptr;
    engine::RefPtr<GGHTTPRequest> m_collectBonusAPI;
    engine::RefPtr<GGHTTPRequest> m_getNextBonusAPI;
    long long m_endTime = 0;
};
