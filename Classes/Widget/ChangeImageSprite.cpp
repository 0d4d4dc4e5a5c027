/*
 * Swaps the sprite between two frames and remembers which one is showing. Blinking has no timer of
 * its own: each showAnim call flips the frame and queues the next call as an action.
 */
#include "Widget/ChangeImageSprite.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/Composite.h"

ChangeImageSprite* ChangeImageSprite::create(const std::string& normalFrame, const std::string& lightFrame) {
    return engine::createAutoreleased<ChangeImageSprite>(normalFrame, lightFrame);
}

bool ChangeImageSprite::init(const std::string& normalFrame, const std::string& lightFrame) {
    if (!Sprite::init() || !initWithSpriteFrameName(normalFrame)) {
        return false;
    }
    m_normalFrame = normalFrame;
    m_lightFrame = lightFrame;
    m_lit = false;
    return true;
}

void ChangeImageSprite::showNormal() {
    m_lit = false;
    initWithSpriteFrameName(m_normalFrame);
}

void ChangeImageSprite::showLight() {
    m_lit = true;
    initWithSpriteFrameName(m_lightFrame);
}

void ChangeImageSprite::showAnim() {
    if (m_lit) {
        showNormal();
    } else {
        showLight();
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(kBlinkPhaseSeconds),
                                       engine::CallFunc::create([this] { showAnim(); })));
}

void ChangeImageSprite::stopAnim() {
    // Ends every action on this sprite, not just the blink. It comes first so that no queued flip
    // follows the normal frame.
    stopAllActions();
    showNormal();
}
