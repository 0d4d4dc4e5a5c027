// A layer that takes every touch that reaches it while it is visible, so that nothing below it
// hears the mouse: the guide's darkening, which lets only its step's key act, lets no click
// through either. It may leave openings (the control the guide points at, and the key lit on
// its picture of the remote): the pointer's hover reaches what lies there, so it lights as
// usual, and a click there does the openings' action instead of reaching it.
#pragma once

#include <functional>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/scene/Layer.h"

class TouchShield : public engine::Layer {
public:
    static TouchShield* create();
    bool init() override;

    // `worldRect` in world points.
    void addOpening(const engine::Rect& worldRect);
    void clearOpenings() { m_openings.clear(); }
    void setOpeningAction(std::function<void()> action) { m_openingAction = std::move(action); }
    bool isInOpening(const engine::Vec2& worldPoint) const;

    bool onTouchBegan(const engine::Vec2& worldPoint) override;
    void onTouchEnded(const engine::Vec2& worldPoint) override;
    bool onPointerHover(const engine::Vec2& worldPoint) override;

private:
    std::vector<engine::Rect> m_openings;
    std::function<void()> m_openingAction;
    bool m_pressedInOpening = false;
};
