#include "engine/scene/TouchDispatcher.h"

#include "engine/scene/Layer.h"
#include "engine/scene/PointerTargets.h"
#include "engine/scene/Scene.h"

namespace engine {

TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::queueTouch(TouchPhase phase, const Vec2& framePoint) { m_queue.push_back({phase, framePoint}); }

void TouchDispatcher::dispatchQueuedTouches(Scene* runningScene, const AffineTransform& frameToDesign) {
    std::vector<QueuedTouch> touches;
    touches.swap(m_queue);
    for (const QueuedTouch& touch : touches) {
        dispatchTouch(runningScene, touch.phase, frameToDesign.apply(touch.framePoint));
    }
}

void TouchDispatcher::dispatchTouch(Scene* runningScene, TouchPhase phase, const Vec2& worldPoint) {
    if (phase == TouchPhase::Began) {
        beginTouch(runningScene, worldPoint);
        return;
    }
    const RefPtr<Layer> owner = m_owner;
    if (phase == TouchPhase::Ended) {
        m_owner.reset();
    }
    // An owner that left the running scene (or stopped taking touches) hears nothing more.
    if (!owner || !owner->isRunning() || !owner->isTouchEnabled() || owner->getScene() != runningScene) {
        return;
    }
    phase == TouchPhase::Moved ? owner->onTouchMoved(worldPoint) : owner->onTouchEnded(worldPoint);
}

void TouchDispatcher::beginTouch(Scene* runningScene, const Vec2& worldPoint) {
    m_owner.reset();
    if (!runningScene) {
        return;
    }
    for (const RefPtr<Layer>& layer : pointerTargetsTopFirst(runningScene, worldPoint)) {
        // A handler further up may have removed this one or turned its touches off.
        if (layer->isRunning() && layer->isTouchEnabled() && layer->onTouchBegan(worldPoint)) {
            m_owner = layer;
            return;
        }
    }
}

void TouchDispatcher::clear() {
    m_owner.reset();
    m_queue.clear();
}

}  // namespace engine
