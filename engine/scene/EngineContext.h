// The frame services one running game shares: the scheduler, the action manager, the key,
// touch and hover dispatchers, and the design area with its map to frame pixels. The director owns one and
// hands it to the scene it runs; nodes take it from their parent when they enter. A test builds
// its own instead of sharing one.
#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/HoverDispatcher.h"
#include "engine/scene/KeypadDispatcher.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

class EngineContext {
public:
    static constexpr Size kDefaultSize{960.0f, 640.0f};

    EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    Scheduler& scheduler() { return m_scheduler; }
    ActionManager& actionManager() { return *m_actionManager; }
    KeypadDispatcher& keypadDispatcher() { return m_keypad; }
    TouchDispatcher& touchDispatcher() { return m_touch; }
    HoverDispatcher& hoverDispatcher() { return m_hover; }

    // The window in pixels, and the design area scenes lay out against: all of it visible,
    // scaled uniformly and centred (the letterbox lies outside it).
    void setFrameSize(const Size& pixels);
    const Size& frameSize() const { return m_frameSize; }
    void setDesignSize(const Size& points);
    const Size& designSize() const { return m_designSize; }
    // Design points to frame pixels (origin bottom-left, y up), letterbox included.
    const AffineTransform& designToFrame() const { return m_designToFrame; }

    // Drops every scheduled callback, action, registered layer and queued input, and returns the
    // sizes to their defaults.
    void clear();

private:
    void scheduleActionManager();
    void updateDesignToFrame();

    Scheduler m_scheduler;
    RefPtr<ActionManager> m_actionManager;
    KeypadDispatcher m_keypad;
    TouchDispatcher m_touch;
    HoverDispatcher m_hover;
    Size m_frameSize = kDefaultSize;
    Size m_designSize = kDefaultSize;
    AffineTransform m_designToFrame;
};

}  // namespace engine
