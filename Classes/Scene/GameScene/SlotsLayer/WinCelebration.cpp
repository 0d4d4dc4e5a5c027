#include "Scene/GameScene/SlotsLayer/WinCelebration.h"

#include <algorithm>
#include <cmath>

#include "Platform/SoundManager.h"
#include "Scene/GameScene/SlotsLayer/BasicSlots.h"
#include "Widget/CCClippingRegionNode.h"
#include "Widget/LightNumberLabel.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/graphics/ColorLayer.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/graphics/SpriteFrameCache.h"
#include "engine/graphics/RenderGroup.h"
#include "engine/scheduler/TimeTolerance.h"

namespace {

constexpr int kCoinFrames = 8;
// The reel window around the centre, which the cabinet's picture leaves open.
constexpr float kWindowHalfWidth = 300;
constexpr float kWindowHalfHeight = 122;
constexpr float kAmountDrop = 45;
constexpr float kTitleRise = 62;
constexpr float kAmountMaxWidth = 440;
// Coins fall through the cabinet's body, not over the pay table hanging below it.
constexpr float kShowerFloorDrop = 314;
constexpr engine::Color3B kAmountColour{255, 215, 64};

engine::Color3B raysTint(WinTier tier) {
    switch (tier) {
        case WinTier::Huge:
            return {255, 170, 80};
        case WinTier::Mega:
            return {255, 120, 170};
        default:
            return {255, 225, 130};
    }
}

// A pop: from small to a little too big, then settled at `scale`.
engine::FiniteTimeAction* popIn(float scale) {
    return engine::Sequence::create(engine::ScaleTo::create(0.25f, scale * 1.1f), engine::ScaleTo::create(0.1f, scale));
}

std::vector<engine::SpriteFrame*> coinFrames() {
    std::vector<engine::SpriteFrame*> frames;
    for (int i = 1; i <= kCoinFrames; ++i) {
        frames.push_back(engine::SpriteFrameCache::shared().spriteFrameByName("win_coin_" + std::to_string(i) + ".png"));
    }
    return frames;
}

}  // namespace

WinCelebration* WinCelebration::create(WinTier tier, long long amount, const Place& place, uint64_t seed) {
    return engine::createAutoreleased<WinCelebration>(tier, amount, place, seed);
}

bool WinCelebration::init(WinTier tier, long long amount, const Place& place, uint64_t seed) {
    if (!Layer::init() || !place.panel || tier == WinTier::None) {
        return false;
    }
    if (!engine::SpriteFrameCache::shared().addSpriteFramesWithFile(kSheet)) {
        engine::log("WinCelebration: no celebration pictures (%s)", kSheet);
        return false;
    }
    m_tier = tier;
    m_amount = amount;
    m_place = place;
    setContentSize(place.panel->getContentSize());
    setPosition(0, 0);
    m_group = engine::RenderGroup::create();
    addChild(m_group);
    m_group->setOpacity(0);
    m_group->runAction(engine::FadeIn::create(kOpenSeconds));
    addDim(place.panel);
    addRays();
    addShower(seed);
    addAmount();
    addTitle();
    if (!m_amountLabel) {
        return false;
    }
    m_soundId = SoundManager::getInstance()->playSound(kShowerSound);
    scheduleUpdate();
    return true;
}

void WinCelebration::addDim(engine::Sprite* panel) {
    // The cabinet's own shape, so its rounded corners stay as they are; the strip above is left out.
    const engine::Size size = getContentSize();
    CCClippingRegionNode* below = CCClippingRegionNode::create(engine::Rect(0, 0, size.width, m_place.dimTop));
    m_group->addChild(below, 0);
    if (engine::Sprite* shape = engine::Sprite::createWithSpriteFrame(panel->getSpriteFrame())) {
        shape->setAnchorPoint({0, 0});
        shape->setPosition(0, 0);
        shape->setColor(engine::colors::black);
        shape->setOpacity(kDimOpacity);
        below->addChild(shape);
    }
    engine::ColorLayer* window = engine::ColorLayer::create({0, 0, 0, kDimOpacity}, 2 * kWindowHalfWidth, 2 * kWindowHalfHeight);
    window->setPosition(m_place.centre.x - kWindowHalfWidth, m_place.centre.y - kWindowHalfHeight);
    below->addChild(window);
}

void WinCelebration::addRays() {
    engine::Sprite* rays = engine::Sprite::createWithSpriteFrameName("win_rays.png");
    if (!rays) {
        return;
    }
    rays->setPosition(m_place.centre.x, m_place.centre.y + 10);
    rays->setBlendFunc(engine::BlendMode::Additive);
    rays->setColor(raysTint(m_tier));
    rays->setOpacity(190);
    rays->setScale(lookOf(m_tier).raysScale);
    rays->runAction(engine::RepeatForever::create(engine::RotateBy::create(10.0f, 360.0f)));
    CCClippingRegionNode* below =
        CCClippingRegionNode::create(engine::Rect(0, 0, getContentSize().width, m_place.dimTop));
    below->addChild(rays);
    m_group->addChild(below, 1);
}

void WinCelebration::addShower(uint64_t seed) {
    const WinTierLook& look = lookOf(m_tier);
    const engine::Size size = getContentSize();
    // Coins stay on the cabinet, below the strip.
    const float floor = m_place.centre.y - kShowerFloorDrop;
    CCClippingRegionNode* cabinet =
        CCClippingRegionNode::create(engine::Rect(0, floor, size.width, m_place.dimTop - floor));
    m_group->addChild(cabinet, 2);
    const float showerSeconds = look.countSeconds + look.holdSeconds - 0.6f;

    engine::ParticleSettings rain;
    rain.rate = look.coinsPerSecond;
    rain.emitSeconds = showerSeconds;
    rain.origin = {m_place.centre.x, m_place.dimTop + 24};
    rain.originSpread = {size.width / 2 - 40, 0};
    rain.direction = 270;
    rain.directionSpread = 20;
    rain.speed = 120;
    rain.speedSpread = 60;
    rain.gravity = {0, -700};
    rain.life = 1.7f;
    rain.lifeSpread = 0.3f;
    rain.scale = 0.85f;
    rain.scaleSpread = 0.25f;
    rain.spinSpread = 240;
    rain.fadeSeconds = 0.25f;
    rain.framesPerSecond = 14;
    if (engine::ParticleEmitter* shower = engine::ParticleEmitter::create(rain, coinFrames(), seed)) {
        cabinet->addChild(shower);
    }

    engine::ParticleSettings fountain = rain;
    fountain.rate = 22;
    fountain.originSpread = {16, 0};
    fountain.direction = 90;
    fountain.directionSpread = 16;
    fountain.speed = 760;
    fountain.speedSpread = 110;
    fountain.gravity = {0, -900};
    fountain.life = 1.8f;
    for (int i = 0; i < look.fountains; ++i) {
        const float offset = look.fountains == 1 ? 0.0f : (i == 0 ? -220.0f : 220.0f);
        fountain.origin = {m_place.centre.x + offset, m_place.centre.y - 300};
        fountain.direction = 90 - offset / 20;
        if (engine::ParticleEmitter* jet =
                engine::ParticleEmitter::create(fountain, coinFrames(), seed + static_cast<uint64_t>(i) + 1)) {
            cabinet->addChild(jet);
        }
    }
}

void WinCelebration::addAmount() {
    const engine::Vec2 at(m_place.centre.x, m_place.centre.y - kAmountDrop);
    if (engine::Sprite* plate = engine::Sprite::createWithSpriteFrameName("win_amount_plate.png")) {
        plate->setPosition(at);
        plate->setScale(0.3f);
        plate->runAction(popIn(1.0f));
        m_group->addChild(plate, 3);
    }
    m_amountLabel = LightNumberLabel::create(m_amount, BasicSlots::kLabelFont, lookOf(m_tier).digitSize, "", "",
                                             NUMBER_DOLLAR);
    if (!m_amountLabel) {
        return;
    }
    // Sized by the final amount, so the digits never grow out of the plate while counting.
    const float width = m_amountLabel->getContentSize().width;
    const float scale = width > kAmountMaxWidth ? kAmountMaxWidth / width : 1.0f;
    m_amountLabel->setValue(0);
    m_amountLabel->setColor(kAmountColour);
    m_amountLabel->setPosition(at);
    m_amountLabel->setScale(0.3f * scale);
    m_amountLabel->runAction(popIn(scale));
    m_group->addChild(m_amountLabel, 4);
}

void WinCelebration::addTitle() {
    engine::Sprite* title = engine::Sprite::createWithSpriteFrameName(lookOf(m_tier).title);
    if (!title) {
        return;
    }
    const float scale = lookOf(m_tier).titleScale;
    title->setPosition(m_place.centre.x, m_place.centre.y + kTitleRise);
    title->setScale(0.1f);
    // Popped in, then breathing for as long as it shows.
    title->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.3f, scale * 1.12f), engine::ScaleTo::create(0.12f, scale),
        engine::CallFunc::create([title, scale] {
            title->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::ScaleTo::create(0.5f, scale * 1.05f), engine::ScaleTo::create(0.5f, scale))));
        })));
    m_group->addChild(title, 5);
}

long long WinCelebration::countedAt(long long amount, double seconds, double countSeconds) {
    if (amount <= 0 || engine::reachedTime(seconds, countSeconds)) {
        return amount;
    }
    // Fast at first, slowing towards the amount: the last digits visibly tick in.
    const double left = 1.0 - std::clamp(seconds / countSeconds, 0.0, 1.0);
    const auto counted = static_cast<long long>(std::floor(static_cast<double>(amount) * (1.0 - left * left * left)));
    return std::min(counted, amount - 1);
}

void WinCelebration::showCount() {
    const long long shown = countedAt(m_amount, m_elapsed, lookOf(m_tier).countSeconds);
    m_amountLabel->setValue(shown);
    if (m_follower) {
        m_follower->setValue(shown);
    }
}

long long WinCelebration::shownAmount() const { return m_amountLabel->getNumber(); }

void WinCelebration::update(float dt) {
    if (m_closing) {
        return;
    }
    const WinTierLook& look = lookOf(m_tier);
    if (m_counting) {
        m_elapsed += dt;
        if (engine::reachedTime(m_elapsed, look.countSeconds)) {
            m_counting = false;
            m_holdLeft = look.holdSeconds;
        }
        showCount();
        return;
    }
    m_holdLeft -= dt;
    if (m_holdLeft <= engine::kTimeTolerance) {
        close();
    }
}

void WinCelebration::finishCount() {
    if (!m_counting || m_closing) {
        return;
    }
    m_elapsed = lookOf(m_tier).countSeconds;
    m_counting = false;
    m_holdLeft = lookOf(m_tier).holdSeconds;
    showCount();
}

void WinCelebration::close(bool now) {
    if (m_closing) {
        return;
    }
    m_closing = true;
    SoundManager::getInstance()->stopSound(m_soundId);
    if (m_follower) {
        m_follower->setValue(m_amount);
        m_follower.reset();
    }
    if (now) {
        removeFromParent();
        return;
    }
    m_group->stopAllActions();
    m_group->runAction(engine::FadeOut::create(kCloseSeconds));
    runAction(engine::Sequence::create(engine::DelayTime::create(kCloseSeconds), engine::RemoveSelf::create()));
}
