// The side menu under the mouse. While the menu is open this layer takes every pointer event of
// the game under it: the item the pointer comes over or presses takes the menu's focus (the
// remote's highlight, so the two never differ) and a held item shows dimmed; a click on an item
// runs it, as centre does, and a click beside the menu closes it, as back does.
#pragma once

#include <functional>
#include <vector>

#include "engine/graphics/Sprite.h"
#include "engine/scene/Layer.h"

class SideMenuPointer : public engine::Layer {
public:
    struct Actions {
        std::function<void(int item)> focus;
        std::function<void(int item)> run;
        std::function<void()> close;
    };

    // `items` are the menu's items, top to bottom; they outlive this layer's use of them.
    static SideMenuPointer* create(std::vector<engine::Sprite*> items, Actions actions);
    bool init(std::vector<engine::Sprite*> items, Actions actions);

    bool onTouchBegan(const engine::Vec2& worldPoint) override;
    void onTouchMoved(const engine::Vec2& worldPoint) override;
    void onTouchEnded(const engine::Vec2& worldPoint) override;
    bool onPointerHover(const engine::Vec2& worldPoint) override;

    // The item under `worldPoint`, or -1.
    int itemAt(const engine::Vec2& worldPoint) const;
    // The item held down, or -1.
    int getPressedItem() const { return m_pressed; }

private:
    void showPressed(int item);

    std::vector<engine::Sprite*> m_items;
    Actions m_actions;
    int m_pressed = -1;
};
