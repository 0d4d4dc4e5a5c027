#include "Scene/GameScene/SlotsLayer/WinStage.h"

#include "Scene/GameScene/SlotsLayer/LevelUpBanner.h"
#include "Scene/GameScene/SlotsLayer/RunningTotal.h"
#include "Widget/LightNumberLabel.h"
#include "engine/base/Log.h"
#include "engine/graphics/SpriteFrameCache.h"

namespace {

constexpr int kCelebrationTag = 1;
constexpr int kBannerTag = 2;
// Below the reels' middle: the banner over the lower row, the running total over the top edge.
constexpr float kBannerDrop = 112;
constexpr float kRunningTotalRise = 122;

}  // namespace

WinStage* WinStage::create(const WinCelebration::Place& place) {
    return engine::createAutoreleased<WinStage>(place);
}

bool WinStage::init(const WinCelebration::Place& place) {
    if (!Node::init() || !place.panel) {
        return false;
    }
    if (!engine::SpriteFrameCache::shared().addSpriteFramesWithFile(WinCelebration::kSheet)) {
        engine::log("WinStage: no celebration pictures (%s)", WinCelebration::kSheet);
        return false;
    }
    m_place = place;
    setContentSize(place.panel->getContentSize());
    m_runningTotal = RunningTotal::create();
    if (!m_runningTotal) {
        return false;
    }
    m_runningTotal->setPosition(place.centre.x, place.centre.y + kRunningTotalRise);
    addChild(m_runningTotal, 0);
    return true;
}

void WinStage::celebrate(WinTier tier, long long amount, uint64_t seed, LightNumberLabel* winBox) {
    if (tier == WinTier::None) {
        return;
    }
    if (WinCelebration* earlier = celebration()) {
        earlier->close(true);
    }
    if (WinCelebration* shown = WinCelebration::create(tier, amount, m_place, seed)) {
        shown->setFollower(winBox);
        addChild(shown, 1, kCelebrationTag);
    }
}

void WinStage::announceLevelUp(int level, long long reward) {
    if (LevelUpBanner* earlier = banner()) {
        earlier->removeFromParent();
    }
    if (LevelUpBanner* shown = LevelUpBanner::create(level, reward)) {
        shown->setPosition(m_place.centre.x, m_place.centre.y - kBannerDrop);
        addChild(shown, 2, kBannerTag);
    }
}

void WinStage::showRunningTotal(const std::string& feature, long long total) {
    m_feature = feature;
    m_runningTotal->show(feature, total);
}

void WinStage::updateRunningTotal(long long total) {
    if (m_runningTotal->isVisible()) {
        m_runningTotal->show(m_feature, total);
    }
}

void WinStage::onPlayerInput(bool machineUnlocked) {
    WinCelebration* shown = celebration();
    if (!shown || shown->isClosing()) {
        return;
    }
    if (machineUnlocked) {
        shown->close();
    } else {
        shown->finishCount();
    }
}

void WinStage::clear() {
    if (WinCelebration* shown = celebration()) {
        shown->close(true);
    }
    if (LevelUpBanner* shown = banner()) {
        shown->removeFromParent();
    }
    m_runningTotal->setVisible(false);
}

WinCelebration* WinStage::celebration() const {
    return dynamic_cast<WinCelebration*>(getChildByTag(kCelebrationTag));
}

LevelUpBanner* WinStage::banner() const { return dynamic_cast<LevelUpBanner*>(getChildByTag(kBannerTag)); }
