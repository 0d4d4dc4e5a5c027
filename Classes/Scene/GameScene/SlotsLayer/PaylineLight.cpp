#include "Scene/GameScene/SlotsLayer/PaylineLight.h"

#include "engine/actions/Actions.h"

PaylineLight* PaylineLight::create() { return engine::createAutoreleased<PaylineLight>(); }

void PaylineLight::light(const engine::Sprite* line, const engine::Sprite* marker) {
    dim();
    addGlow(line, 3.2f);
    addGlow(marker, 1.0f);
}

void PaylineLight::addGlow(const engine::Sprite* picture, float heightScale) {
    if (!picture || !picture->getSpriteFrame()) {
        return;
    }
    engine::Sprite* glow = engine::Sprite::createWithSpriteFrame(picture->getSpriteFrame());
    glow->setPosition(picture->getPosition());
    glow->setAnchorPoint(picture->getAnchorPoint());
    glow->setScale(picture->getScaleX(), picture->getScaleY() * heightScale);
    glow->setBlendFunc(engine::BlendMode::Additive);
    glow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeTo::create(kPulseSeconds / 2, kFaint), engine::FadeTo::create(kPulseSeconds / 2, kBright))));
    addChild(glow);
}
