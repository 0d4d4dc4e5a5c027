// The pointer resting or moving with no button held (a mouse over the picture), an event kind of
// its own beside touches. A new position is offered to the touch-enabled layers of the running
// scene from the top of the picture down, as a new touch is; the first whose onPointerHover
// answers true is under the pointer. A layer that comes under it hears onPointerEntered, after
// the one it came from heard onPointerLeft; so does the last one when the pointer leaves the
// window or the remote takes over. Only a frame's newest position is delivered and nothing is
// hit-tested while the pointer rests, except once after a click ends (it may have opened or
// closed something under the pointer). The shell queues positions in frame
// pixels; the director delivers them after the keys, before the touches.
#pragma once

#include <optional>

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"

namespace engine {

class Layer;
class Scene;

class HoverDispatcher {
public:
    // A position in frame pixels, or none when the pointer left the window.
    using QueuedHover = std::optional<Vec2>;

    HoverDispatcher();
    ~HoverDispatcher();
    HoverDispatcher(const HoverDispatcher&) = delete;
    HoverDispatcher& operator=(const HoverDispatcher&) = delete;

    // `framePoint` in frame pixels, origin bottom-left, y up; a later one in the same frame
    // replaces it.
    void queueHover(const Vec2& framePoint);
    void queueLeave();
    // What the next dispatchQueuedHover() delivers, if anything.
    const std::optional<QueuedHover>& queuedHover() const { return m_queue; }
    // Frame pixels become design points through `frameToDesign`.
    void dispatchQueuedHover(Scene* runningScene, const AffineTransform& frameToDesign);
    // `worldPoint` in design points of the running scene.
    void hoverAt(Scene* runningScene, const Vec2& worldPoint);
    // After a click by the mouse, let go at `worldPoint`: offers that place, when the pointer
    // hovers the picture (no touch screen does) and the remote has not taken over since.
    void refreshAfterClick(Scene* runningScene, const Vec2& worldPoint);
    // The layer under the pointer hears it left, and the position is forgotten until the pointer
    // moves again: the remote took over, or the pointer left the window.
    void endHover();

    // The layer under the pointer, or null.
    Layer* getHoverOwner() const { return m_owner.get(); }
    void clear();

private:
    void changeOwner(Layer* owner);

    RefPtr<Layer> m_owner;
    std::optional<Vec2> m_lastPoint;  // world points
    std::optional<QueuedHover> m_queue;
};

}  // namespace engine
