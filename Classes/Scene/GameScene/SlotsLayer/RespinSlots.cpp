#include "Scene/GameScene/SlotsLayer/RespinSlots.h"

#include "Platform/SoundManager.h"
#include "Scene/GameScene/SlotsLayer/SlotsColumn.h"
#include "Scene/GameScene/SlotsLayer/WinStage.h"
#include "Widget/LightNumberLabel.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"

void RespinSlots::onSlotsMachineStoped() {
    SoundManager::getInstance()->stopSound(m_spinSoundId);
    if (m_spinData.size() <= 1) {
        checkLevelUp();
        return;
    }
    if (isSeries()) {
        m_respinIndex = 0;
    }
    SoundManager::getInstance()->playRespin();
    blinkRespinIcon();
    showLine(0);
    const long long firstWin = m_spinData.front().totalWin;
    m_winLabel->setNumber(firstWin, true, kFirstCountSeconds);
    if (firstWin > 0) {
        announceWin(firstWin);
    }
    m_winStage->showRunningTotal(respinCaption(), firstWin);
    afterPause(kMarkPause, &RespinSlots::startRespin);
}

void RespinSlots::blinkRespinIcon() { markRespinReels(); }

void RespinSlots::markRespinReels() { blinkSymbol(1, middleSymbol(1)); }

// Reads the first result, the one on the reels before any respin.
int RespinSlots::middleSymbol(int reel) const { return m_spinData.front().matrix[static_cast<std::size_t>(reel)][1]; }

// Turns the answer's count from 1 into an index: 3 becomes 2. Outside the range it gives -1 and
// keeps only the last result, so the spin plays without a respin.
int RespinSlots::acceptRespinReel(int column) {
    if (column >= 1 && column <= static_cast<int>(m_columns.size())) {
        return column - 1;
    }
    if (m_spinData.size() > 1) {
        engine::log("%s: the answer names no reel %d to spin again; it shows its last result",
                    machineData().key.c_str(), column);
        m_spinData = {m_spinData.back()};
    }
    return -1;
}

// A series listens to all three reels, though only those in respinReels turn.
std::vector<int> RespinSlots::respinCallbackReels() const {
    return isSeries() ? std::vector<int>{0, 1, 2} : respinReels();
}

void RespinSlots::startRespin() {
    for (int reel : respinCallbackReels()) {
        m_columns[static_cast<std::size_t>(reel)]->setStopedCallBack(
            stopCallback(reel, [this](engine::Ref* index) { onWheelRespinStopped(index); }));
    }
    respin();
}

void RespinSlots::respin() {
    m_spinSoundId = SoundManager::getInstance()->playSpin();
    if (isSeries()) {
        ++m_respinIndex;
    }
    clearWinHighlights();
    if (isSeries()) {
        m_winStage->showRunningTotal(respinCaption(), m_spinData[static_cast<std::size_t>(m_respinIndex) - 1].totalWin);
    }
    const SpinData& result = isSeries() ? m_spinData[static_cast<std::size_t>(m_respinIndex)] : m_spinData.back();
    for (int reel : respinReels()) {
        SlotsColumn* column = m_columns[static_cast<std::size_t>(reel)];
        column->start();
        column->stop(result.matrix[static_cast<std::size_t>(reel)], respinStopDelay(reel));
    }
}

void RespinSlots::onWheelRespinStopped(engine::Ref*) {
    engine::log("respin stop");
    SoundManager::getInstance()->playRollStop();
    if (isSeries()) {
        if (allReelsStopped()) {
            onSlotsRespinMachineStoped();
        }
        return;
    }
    // Without a series one stop ends the respin, so respinReels must name just one reel there;
    // more would pay out repeatedly.
    SoundManager::getInstance()->stopSound(m_spinSoundId);
    checkLevelUp();
}

void RespinSlots::onSlotsRespinMachineStoped() {
    engine::log("onSlotsRespinMachineStoped");
    SoundManager::getInstance()->stopSound(m_spinSoundId);
    // With three results the series ends at index 2, and checkLevelUp then counts the final win.
    if (m_respinIndex >= static_cast<int>(m_spinData.size()) - 1) {
        checkLevelUp();
        return;
    }
    const SpinData& result = m_spinData[static_cast<std::size_t>(m_respinIndex)];
    // Either part is enough: a win of 0 with an extra of 20 still lights the line and counts up.
    if (result.win + result.extraTotalWin >= 1) {
        showLine(m_respinIndex);
        countWin(result);
        afterPause(kWinPause, &RespinSlots::respin);
    } else if (paysRespinWin(result)) {
        countWin(result);
        afterPause(kWinPause, &RespinSlots::respin);
    } else {
        afterPause(kQuietPause, &RespinSlots::respin);
    }
}

void RespinSlots::countWin(const SpinData& result) {
    m_winSoundId = SoundManager::getInstance()->playWining();
    m_winLabel->setNumber(result.totalWin, true, kRespinCountSeconds);
    announceWin(result.totalWin);
    m_winStage->updateRunningTotal(result.totalWin);
}

std::string RespinSlots::respinCaption() const {
    if (!isSeries() || m_respinIndex < 1) {
        return "RESPIN";
    }
    return "RESPIN " + std::to_string(m_respinIndex) + " OF " + std::to_string(m_spinData.size() - 1);
}

void RespinSlots::afterPause(float seconds, void (RespinSlots::*next)()) {
    runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                       engine::CallFunc::create([this, next] { (this->*next)(); })));
}

// The shared pay-out calls this form, which picks the last result and so closes the spin.
void RespinSlots::showLine() { showLine(static_cast<int>(m_spinData.size()) - 1); }

void RespinSlots::showLine(int index) {
    const int last = static_cast<int>(m_spinData.size()) - 1;
    if (index > last) {
        engine::log("respin dataIdx > this->m_spinData.size()-1");
        index = last;
    }
    const SpinData& result = m_spinData[static_cast<std::size_t>(index)];
    // Earlier results are only highlighted; closing the spin on them would cut the series short.
    if (index == last) {
        onCheckFinished(result.totalWin, handOverDelay(index, result.totalWin));
    }
    highlightResult(result);
}

void RespinSlots::onCheckFinished(long long win, engine::Float* delay) {
    for (int reel : respinCallbackReels()) {
        // respinReels may hold -1 when the answer named no reel.
        if (reel >= 0 && reel < static_cast<int>(m_columns.size())) {
            m_columns[static_cast<std::size_t>(reel)]->setStopedCallBack(
                stopCallback(reel, [this](engine::Ref* index) { onWheelStopped(index); }));
        }
    }
    // Comes after the call-backs are restored, so the next spin's stops reach onWheelStopped.
    BasicSlots::onCheckFinished(win, delay);
}
