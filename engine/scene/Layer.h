// A window-sized node placed by its lower-left corner that can take remote-control keys: with
// the keypad enabled, every key of the running scene arrives as keypadPress(Android key code).
// With touch enabled it is offered pointer touches (see TouchDispatcher), in world points.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return m_keypadEnabled; }
    virtual void keypadPress(int keyCode);

    void setTouchEnabled(bool enabled) { m_touchEnabled = enabled; }
    bool isTouchEnabled() const { return m_touchEnabled; }
    // True takes the touch: layers below do not hear it, this one hears its moves and end.
    virtual bool onTouchBegan(const Vec2& worldPoint);
    virtual void onTouchMoved(const Vec2& worldPoint);
    virtual void onTouchEnded(const Vec2& worldPoint);

    void onEnter() override;
    void onExit() override;

private:
    bool m_keypadEnabled = false;
    bool m_touchEnabled = false;
};

}  // namespace engine
