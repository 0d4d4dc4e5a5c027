// The play of a machine whose answer may hold more than one result: after the first stop it
// marks the symbols that caused the respin, pauses, spins some reels again and stops them on
// a later result, and pays out only once the last result shows. A series spins once per
// further result, showing the wins of the results in between; a single respin spins one reel
// once, onto the last result.
#pragma once

#include <string>
#include <vector>

#include "Scene/GameScene/SlotsLayer/LineSlots.h"

class RespinSlots : public LineSlots {
public:
    static constexpr float kMarkPause = 1.5f;
    static constexpr float kWinPause = 1.5f;
    static constexpr float kQuietPause = 0.5f;
    static constexpr float kFirstCountSeconds = 1.0f;
    static constexpr float kRespinCountSeconds = 0.8f;

    void onSlotsMachineStoped() override;
    void blinkRespinIcon();
    void startRespin();
    void respin();
    void onWheelRespinStopped(engine::Ref* reelIndex);
    void onSlotsRespinMachineStoped();
    // Highlights the result at `index`; the last one also ends the spin.
    void showLine(int index);
    void showLine() override;
    void onCheckFinished(long long win, engine::Float* delay) override;

    // Series: the result the reels stop on or last stopped on.
    int m_respinIndex = 0;

protected:
    virtual bool isSeries() const = 0;
    virtual std::vector<int> respinReels() const = 0;
    virtual float respinStopDelay(int reel) const = 0;
    // Marks the symbols of the first result that caused the respin; by default reel 2's middle.
    virtual void markRespinReels();
    // Held back from the next auto-spin when the last result is shown at `index`.
    virtual engine::Float* handOverDelay(int index, long long win) { return nullptr; }
    // A result between respins whose win is paid without a line to show.
    virtual bool paysRespinWin(const SpinData& result) const { return false; }

    int middleSymbol(int reel) const;
    // The 0-based reel of the answer's 1-based respin column. An answer of several results
    // without a valid one is played as a plain spin on its last result; then -1.
    int acceptRespinReel(int column);

private:
    // Series: every reel; single: the reels that spin again.
    std::vector<int> respinCallbackReels() const;
    void afterPause(float seconds, void (RespinSlots::*next)());
    void countWin(const SpinData& result);
    // What the running total names: the respin of a series under way, else just the feature.
    std::string respinCaption() const;
};
