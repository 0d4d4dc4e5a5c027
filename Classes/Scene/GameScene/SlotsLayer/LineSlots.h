// The play of a machine with one pay line, shared by the whole catalogue: its atlas, symbols,
// strips and reels, the decorations, its spin request, stopping the reels on the answer, and
// the play-out once they rest: level-up, win count-up, big win, the highlight of the winning
// symbols and the end-of-spin check. Machines with respins or slides change parts of it.
#pragma once

#include <functional>

#include "Scene/GameScene/SlotsLayer/BasicSlots.h"
#include "Scene/GameScene/SlotsLayer/SlotsMachineData.h"
#include "engine/actions/CallFunc.h"

class LineSlots : public BasicSlots {
public:
    static constexpr float kHighlightFrameSeconds = 0.5f;
    // Winning symbols grow by this much and back once per lit-and-plain blink.
    static constexpr float kPulseScale = 1.12f;

    bool init(SlotsDelegate* delegate);

    void requestFinished(GGHTTPRequest* request) override;
    void preLoadingResources() override;
    void onSpin() override;

    void setStickers();
    void setPaytable(engine::Sprite* board);
    virtual void initWheel();
    virtual void onWheelStopped(engine::Ref* reelIndex);
    virtual void onSlotsMachineStoped();
    void checkLevelUp();
    void checkBigWin();
    virtual void showLine();

    virtual const SlotsMachineData& machineData() const = 0;

protected:
    virtual ClassicSlotsBasicAPI* createSpinRequest(int bet) = 0;
    // Reads what the machine needs of its own request beyond the results.
    virtual void readAnswer(ClassicSlotsBasicAPI& answer) {}
    // Starts the play of m_spinData; the reels stop on the first result.
    virtual void playAnswer();
    // Whether the final count-up plays the winning sound.
    virtual bool soundsFinalWin() const { return true; }

    // The blinking lit symbol of `symbol` over the centre of `reel`, on the effects layer; null
    // without its pictures.
    engine::Sprite* blinkSymbol(int reel, int symbol);
    // Lights the symbols of the first winning line of `result`, the blank never.
    void highlightResult(const SpinData& result);
    // A reel's stop call-back: `handler` with the reel's index.
    engine::CallFunc* stopCallback(int reel, std::function<void(engine::Ref*)> handler);
    bool allReelsStopped() const;
    static int reelOf(engine::Ref* reelIndex);
    // The celebration of this spin's win: the same for one machine and one win, so a replayed
    // session shows the same coins.
    uint64_t celebrationSeed(long long win) const;

    engine::Sprite* m_paylineMarker = nullptr;  // child of the panel

private:
    // Every result names three symbols for every reel.
    bool isPlayable() const;
    // A successful answer without results to show: the spin cannot be played out.
    void refuseUnplayableAnswer();
};
