/*
 * Blends a node's opacity from the value found at the start to a fixed end value. FadeIn and
 * FadeOut only fix that end at 255 or 0 and name each other as their reverse.
 */
#include "engine/actions/Fade.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return createAutoreleased<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, uint8_t opacity) {
    m_end = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getOpacity();
}

void FadeTo::update(float t) {
    if (m_target) {
        const float value = m_start + (static_cast<float>(m_end) - m_start) * t;
        // Rounds instead of cutting off: from 255 to 0, t = 0.5 gives 127.5, which becomes 128.
        m_target->setOpacity(static_cast<uint8_t>(std::lround(value)));
    }
}

FadeIn* FadeIn::create(float duration) { return createAutoreleased<FadeIn>(duration); }

// Fades to 0, not back to the opacity the node had before the fade in.
FiniteTimeAction* FadeIn::reverse() const { return FadeOut::create(m_duration); }

FadeOut* FadeOut::create(float duration) { return createAutoreleased<FadeOut>(duration); }

FiniteTimeAction* FadeOut::reverse() const { return FadeIn::create(m_duration); }

}  // namespace engine
