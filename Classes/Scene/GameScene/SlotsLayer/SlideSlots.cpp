#include "Scene/GameScene/SlotsLayer/SlideSlots.h"

#include "Platform/SoundManager.h"
#include "Scene/GameScene/SlotsLayer/SlotsColumn.h"
#include "Scene/GameScene/SlotsLayer/WinStage.h"

namespace {

constexpr float kReelHeight = 216.0f;

}  // namespace

void SlideSlots::initWheel() {
    LineSlots::initWheel();
    for (int reel = 0; reel < static_cast<int>(m_columns.size()); ++reel) {
        SlideAnimWheel* wheel = SlideAnimWheel::create({machineData().reelWidth, kReelHeight}, 3, m_images);
        if (!wheel) {
            return;
        }
        wheel->setAnchorPoint({0.5f, 0.5f});
        wheel->setIgnoreAnchorPointForPosition(false);
        wheel->setPosition(buildIconPosition(reel));
        m_wheelLayer->addChild(wheel, 2);
        m_wheels.push_back(wheel);
        wheel->setSlideCallBack(stopCallback(reel, [this](engine::Ref* index) { onWheelSlide(index); }));
    }
}

void SlideSlots::playAnswer() {
    LineSlots::playAnswer();
    // One count per reel; each must pass reelAtRest exactly once in a spin.
    m_pendingReels = 3;
}

int SlideSlots::symbolAt(int result, int reel, int row) const {
    return m_spinData[static_cast<std::size_t>(result)]
        .matrix[static_cast<std::size_t>(reel)][static_cast<std::size_t>(row)];
}

void SlideSlots::slide(int reel, bool down, const std::vector<int>& symbols) {
    m_winStage->showRunningTotal("SLIDE", m_spinData.front().totalWin);
    m_columns[static_cast<std::size_t>(reel)]->hideAllItem();
    SlideAnimWheel* wheel = m_wheels[static_cast<std::size_t>(reel)];
    if (down) {
        wheel->slideDown(symbols, 0, kSlideSpeed);
    } else {
        wheel->slideUp(symbols, 0, kSlideSpeed);
    }
}

void SlideSlots::onWheelStopped(engine::Ref* reelIndex) {
    SoundManager::getInstance()->playRollStop();
    const int reel = reelOf(reelIndex);
    // The tests before startSlide ensure that both results and a wheel for this reel exist when it
    // runs.
    const bool slides =
        m_spinData.size() == 2 && reel >= 0 && reel < static_cast<int>(m_wheels.size()) && startSlide(reel);
    if (!slides) {
        reelAtRest();
    }
}

void SlideSlots::onWheelSlide(engine::Ref* reelIndex) {
    SoundManager::getInstance()->playSlideStop();
    const int reel = reelOf(reelIndex);
    if (reel >= 0 && reel < static_cast<int>(m_wheels.size()) && m_spinData.size() >= 2) {
        // The column takes over the second result before the wheel disappears, so the reel is not
        // left empty; reset also undoes hideAllItem.
        m_columns[static_cast<std::size_t>(reel)]->reset(m_spinData[1].matrix[static_cast<std::size_t>(reel)]);
        m_wheels[static_cast<std::size_t>(reel)]->setVisible(false);
    }
    reelAtRest();
}

void SlideSlots::reelAtRest() {
    --m_pendingReels;
    if (m_pendingReels == 0) {
        onSlotsMachineStoped();
    }
}
