// A layer that takes every touch that reaches it while it is visible, so that nothing below it
// hears the mouse: the guide's darkening, which lets only its step's key act, lets no click
// through either. It may leave an opening (the control the guide points at): the pointer's
// hover reaches what lies there, so it lights as usual, and a click there does the opening's
// action instead of reaching it.
#pragma once

#include <functional>
#include <optional>

#include "engine/math/Geometry.h"
#include "engine/scene/Layer.h"

class TouchShield : public engine::Layer {
public:
    static TouchShield* create();
    bool init() override;

    // `worldRect` in world points.
    void setOpening(const engine::Rect& worldRect);
    void setOpeningAction(std::function<void()> action) { m_openingAction = std::move(action); }
    bool isInOpening(const engine::Vec2& worldPoint) const;

    bool onTouchBegan(const engine::Vec2& worldPoint) override;
    void onTouchEnded(const engine::Vec2& worldPoint) override;
    bool onPointerHover(const engine::Vec2& worldPoint) override;

private:
    std::optional<engine::Rect> m_opening;
    std::function<void()> m_openingAction;
    bool m_pressedInOpening = false;
};
