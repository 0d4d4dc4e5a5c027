/*
 * Maps the elapsed fraction of the animation to one entry of a frame list and hands it to the
 * target only when the entry changes. The start looks up the target's frame interface and
 * remembers the frame on display, which stop() puts back if asked to.
 */
#include "engine/actions/Animate.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

Animate* Animate::create(const std::vector<Ref*>& frames, float secondsPerFrame, bool restoreOriginalFrame) {
    return createAutoreleased<Animate>(frames, secondsPerFrame, restoreOriginalFrame);
}

bool Animate::init(const std::vector<Ref*>& frames, float secondsPerFrame, bool restoreOriginalFrame) {
    // Null frames are dropped before the duration is worked out, so they take no time: four
    // entries with one null at 0.1 s each last 0.3 s.
    for (Ref* frame : frames) {
        if (frame) {
            m_frames.emplace_back(frame);
        }
    }
    if (m_frames.empty()) {
        ENGINE_ASSERT(false, "Animate::init() - no frames");
        return false;
    }
    m_restoreOriginalFrame = restoreOriginalFrame;
    return initWithDuration(secondsPerFrame * static_cast<float>(m_frames.size()));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_frameTarget = dynamic_cast<AnimationFrameTarget*>(target);
    m_originalFrame = m_frameTarget ? m_frameTarget->getAnimationFrame() : nullptr;
    // Makes the first update show its frame even when m_shownIndex still holds the same index from
    // an earlier run.
    m_showedAny = false;
}

void Animate::stop() {
    if (m_frameTarget && m_restoreOriginalFrame && m_originalFrame) {
        m_frameTarget->setAnimationFrame(m_originalFrame.get());
    }
    m_frameTarget = nullptr;
    m_originalFrame.reset();
    ActionInterval::stop();
}

void Animate::update(float t) {
    if (!m_frameTarget) {
        return;
    }
    // Frame i shows from i/n to (i+1)/n of the time; the last one stays at the end.
    const std::size_t count = m_frames.size();
    // With 4 frames, t = 0.5 gives index 2; t = 1 gives 4, which min() brings down to 3.
    const std::size_t index = std::min(count - 1, static_cast<std::size_t>(t * static_cast<float>(count)));
    if (!m_showedAny || index != m_shownIndex) {
        m_frameTarget->setAnimationFrame(m_frames[index].get());
        m_shownIndex = index;
        m_showedAny = true;
    }
}

}  // namespace engine
