// Pointer input (a mouse, or one finger on a touch screen) as touches in design points. A new
// touch is offered to the touch-enabled layers of the running scene from the top of the picture
// down (reverse draw order, invisible branches and what a clip cuts away left out); the first
// layer whose onTouchBegan answers true takes it: nothing below hears it, and that layer alone
// hears its moves and its end. The shell queues touches in frame pixels; the director delivers
// them to the running scene at the start of a frame, after the keys.
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"

namespace engine {

class Layer;
class Scene;

enum class TouchPhase { Began, Moved, Ended };

class TouchDispatcher {
public:
    struct QueuedTouch {
        TouchPhase phase;
        Vec2 framePoint;
    };

    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // `framePoint` in frame pixels, origin bottom-left, y up (the frame the renderer draws).
    void queueTouch(TouchPhase phase, const Vec2& framePoint);
    // What the next dispatchQueuedTouches() delivers, in order.
    const std::vector<QueuedTouch>& queuedTouches() const { return m_queue; }
    // Frame pixels become design points through `frameToDesign`.
    void dispatchQueuedTouches(Scene* runningScene, const AffineTransform& frameToDesign);
    // `worldPoint` in design points of the running scene.
    void dispatchTouch(Scene* runningScene, TouchPhase phase, const Vec2& worldPoint);

    // The layer that took the touch under way, or null.
    Layer* getTouchOwner() const { return m_owner.get(); }
    void clear();

private:
    void beginTouch(Scene* runningScene, const Vec2& worldPoint);

    RefPtr<Layer> m_owner;
    std::vector<QueuedTouch> m_queue;
};

}  // namespace engine
