// A node placed by its lower-left corner, as large as the design area unless given a size of its
// own (it takes that size when it enters), that can take remote-control keys: with
// the keypad enabled, every key of the running scene arrives as keypadPress(Android key code).
// With touch enabled it is offered pointer touches (see TouchDispatcher) and the pointer moving
// with no button held (see HoverDispatcher), in world points.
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
    // True: the pointer, moving with no button held, is over this layer, and layers below do not
    // hear it. The layer hears onPointerEntered when it comes under the pointer, onPointerLeft
    // when that ends.
    virtual bool onPointerHover(const Vec2& worldPoint);
    virtual void onPointerEntered();
    virtual void onPointerLeft();

    void setContentSize(const Size& size) override;
    void onEnter() override;
    void onExit() override;

private:
    // Until given a size of its own, a layer covers the design area of the scene it enters.
    bool m_coversDesignArea = true;
    bool m_keypadEnabled = false;
    bool m_touchEnabled = false;
};

}  // namespace engine
