// Grows a covering screen's window over the duration, in width or in height, from nothing to
// the full size in steps of whole points. Other targets are left alone.
#pragma once

#include "engine/math/Geometry.h"
#include "engine/scene/Action.h"

enum ScrollMod {
    SCROLL_WIDTH = 0,
    SCROLL_HEIGHT = 1,
};

class ScrollAction : public engine::ActionInterval {
public:
    static ScrollAction* create(float duration, ScrollMod mode, const engine::Size& size);
    bool initWithDuration(float duration, ScrollMod mode, const engine::Size& size);
    bool init(float duration, ScrollMod mode, const engine::Size& size) { return initWithDuration(duration, mode, size); }

    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

private:
    ScrollMod m_mode = SCROLL_WIDTH;
    engine::Size m_fullSize;
    engine::Size m_startSize;
};
