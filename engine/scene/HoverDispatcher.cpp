#include "engine/scene/HoverDispatcher.h"

#include "engine/scene/Layer.h"
#include "engine/scene/PointerTargets.h"
#include "engine/scene/Scene.h"

namespace engine {

HoverDispatcher::HoverDispatcher() = default;
HoverDispatcher::~HoverDispatcher() = default;

void HoverDispatcher::queueHover(const Vec2& framePoint) { m_queue = QueuedHover(framePoint); }

void HoverDispatcher::queueLeave() { m_queue = QueuedHover(); }

void HoverDispatcher::dispatchQueuedHover(Scene* runningScene, const AffineTransform& frameToDesign) {
    if (!m_queue) {
        return;
    }
    const QueuedHover hover = *m_queue;
    m_queue.reset();
    if (!hover) {
        endHover();
        return;
    }
    hoverAt(runningScene, frameToDesign.apply(*hover));
}

void HoverDispatcher::hoverAt(Scene* runningScene, const Vec2& worldPoint) {
    m_lastPoint = worldPoint;
    for (const RefPtr<Layer>& layer : pointerTargetsTopFirst(runningScene, worldPoint)) {
        // A handler further up may have removed this one or turned its touches off.
        if (layer->isRunning() && layer->isTouchEnabled() && layer->onPointerHover(worldPoint)) {
            changeOwner(layer.get());
            return;
        }
    }
    changeOwner(nullptr);
}

void HoverDispatcher::refreshAfterClick(Scene* runningScene, const Vec2& worldPoint) {
    if (m_lastPoint) {
        hoverAt(runningScene, worldPoint);
    }
}

void HoverDispatcher::endHover() {
    m_lastPoint.reset();
    changeOwner(nullptr);
}

void HoverDispatcher::changeOwner(Layer* owner) {
    if (owner == m_owner.get()) {
        return;
    }
    const RefPtr<Layer> previous = m_owner;
    m_owner = owner;
    if (previous) {
        previous->onPointerLeft();
    }
    if (owner) {
        owner->onPointerEntered();
    }
}

void HoverDispatcher::clear() {
    m_owner.reset();
    m_lastPoint.reset();
    m_queue.reset();
}

}  // namespace engine
