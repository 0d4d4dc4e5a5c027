// The play of a machine that can nudge a stopped reel by one cell: with an answer of two
// results the reels stop on the first, a reel whose middle symbol calls for it slides onto its
// column of the second, and the spin ends on the second result once every reel is at rest.
#pragma once

#include <vector>

#include "Scene/GameScene/SlotsLayer/LineSlots.h"
#include "Scene/GameScene/SlotsLayer/SlideAnimWheel.h"

class SlideSlots : public LineSlots {
public:
    // Points per frame: a cell in 24 frames.
    static constexpr float kSlideSpeed = 3.0f;

    void initWheel() override;
    void onWheelStopped(engine::Ref* reelIndex) override;
    void onWheelSlide(engine::Ref* reelIndex);

    std::vector<SlideAnimWheel*> m_wheels;
    // Reels not yet finally at rest in this spin.
    int m_pendingReels = 0;

protected:
    void playAnswer() override;
    // Starts reel `reel`'s slide when the two results call for one; false when it stays.
    virtual bool startSlide(int reel) = 0;
    // mX[reel][row] of result `result`, row 1 the middle.
    int symbolAt(int result, int reel, int row) const;
    void slide(int reel, bool down, const std::vector<int>& symbols);

private:
    void reelAtRest();
};
