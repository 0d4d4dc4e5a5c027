// The daily bonus board: fifteen cups in three rows of five, of which the player picks as many
// as the server allows; each pick shows a prize from the server's list, then the other cups open
// on what was missed, and a collect dialog sends the daily-bonus request. The remote's arrows or
// the mouse coming over a cup move the focus.
#pragma once

#include <bitset>
#include <vector>

#include "Dialog/BonusCollectDialogDelegate.h"
#include "Dialog/Dialog.h"
#include "Network/CollectDailyBonusAPI.h"
#include "Network/GGHTTPRequestDelegate.h"
#include "engine/graphics/Label.h"
#include "engine/scene/Layer.h"

class GGButton;

class DailyBonusDialog : public Dialog, public GGHTTPRequestDelegate, public BonusCollectDialogDelegate {
public:
    static constexpr int kCupTagBase = 32902;
    static constexpr int kCupCount = 15;
    static constexpr int kColumns = 5;
    static constexpr int kRows = 3;
    // Before the other cups open, and between two of them.
    static constexpr float kRevealDelay = 0.5f;
    static constexpr float kRevealStep = 0.07f;
    // From the start of the reveal to the collect dialog.
    static constexpr float kCollectDialogDelay = 2.0f;
    static constexpr float kCloseDelay = 0.2f;

    // Null when the log-in answer granted no prizes.
    static DailyBonusDialog* create();
    bool init() override;

    void keypadPress(int keyCode) override;
    void requestFinished(GGHTTPRequest* request) override;
    void requestFailed(GGHTTPRequest* request) override;
    void onCollect() override;

    void collectAction(GGButton* cup);
    void StartShowEmptyCup();
    void showEmptyCup(int index);
    void showCollectDlg();

    void dialogWillAppear() override;
    void dialogWillDisappear() override;
    void dialogDidDisappear() override;
    void onExit() override;

    int getPicksLeft() const { return m_picksLeft; }
    long long getTotal() const { return m_total; }
    int getFocusColumn() const { return m_focusColumn; }
    int getFocusRow() const { return m_focusRow; }
    int getFocusedCupIndex() const { return m_focusColumn - kColumns * m_focusRow + 10; }
    bool isPicked(int index) const { return m_picked.test(static_cast<std::size_t>(index)); }
    const std::vector<GGButton*>& getCups() const { return m_cups; }
    engine::Layer* getCupLayer() const { return m_cupLayer; }
    // The amount shown in an opened cup, by cup index; null while the cup is closed.
    engine::Label* getAmountLabel(int index) const { return m_amountLabels[static_cast<std::size_t>(index)]; }
    bool isCollecting() const { return static_cast<bool>(m_collectRequest); }
    CollectDailyBonusAPI* getCollectRequest() const { return m_collectRequest.get(); }

private:
    bool initDataArray();
    void initMessage(float x, float y);
    void setCups();
    void showFocus();
    // The focus on the cup of `index` (row * 5 + column), as the mouse comes over it.
    void focusCup(int index);
    // Opens a cup on a sprite of `frameName` showing a value drawn from `pool`; returns it.
    int openCup(int index, const char* frameName, std::vector<int>& pool);
    void forgetRequest();

    std::vector<int> m_prizePool;
    std::vector<int> m_missPool;
    std::bitset<kCupCount> m_picked;
    engine::Layer* m_cupLayer = nullptr;  // child of the content
    int m_picksLeft = 0;
    std::vector<GGButton*> m_cups;  // children of the cup layer, index = row * 5 + column
    std::vector<engine::Label*> m_amountLabels = std::vector<engine::Label*>(kCupCount, nullptr);
    long long m_total = 0;
    int m_focusColumn = 0;
    int m_focusRow = 0;
    engine::RefPtr<CollectDailyBonusAPI> m_collectRequest;
    // The collect dialog is up: the board leaves the keys to it.
    bool m_collectDialogUp = false;
};
