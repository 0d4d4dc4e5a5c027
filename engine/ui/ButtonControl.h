// A push button: per state (normal, highlighted while pressed, disabled, selected, hovered by
// the pointer) a stretchable background, a title label, a title and a title colour; a preferred
// size; optional zoom while pressed; handlers for touch-down, touch-up (inside or outside) and
// the pointer coming over it and leaving it. States without their own background, label, title or colour use
// the normal state's.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/graphics/Label.h"
#include "engine/graphics/NinePatchSprite.h"
#include "engine/scene/Layer.h"

namespace engine {

enum class ControlState { Normal, Highlighted, Disabled, Selected, Hovered };
enum class ControlEvent { TouchDown, TouchUpInside, TouchUpOutside, PointerEntered, PointerLeft };

class ButtonControl : public Layer {
public:
    using Handler = std::function<void(ButtonControl* sender, ControlEvent event)>;

    static constexpr float kZoomedScale = 1.1f;

    // An empty background and an empty "Arial" 30 title.
    static ButtonControl* create();
    static ButtonControl* create(Label* title, NinePatchSprite* background);
    bool init() override;
    bool init(Label* title, NinePatchSprite* background);

    void setBackgroundSpriteForState(NinePatchSprite* background, ControlState state);
    NinePatchSprite* getBackgroundSpriteForState(ControlState state) const;
    void setTitleLabelForState(Label* label, ControlState state);
    Label* getTitleLabelForState(ControlState state) const;
    void setTitleForState(const std::string& title, ControlState state);
    std::string getTitleForState(ControlState state) const;
    void setTitleColorForState(const Color3B& color, ControlState state);
    Color3B getTitleColorForState(ControlState state) const;
    // Where the title sits in the button; the centre unless set.
    void setTitlePosition(const Vec2& position);

    // Zero means the size of the current background picture.
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return m_preferredSize; }
    void setZoomOnTouchDown(bool zoom) { m_zoomOnTouchDown = zoom; }
    bool getZoomOnTouchDown() const { return m_zoomOnTouchDown; }

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // The pointer rests over the button; pressed and disabled show before it.
    void setHovered(bool hovered);
    bool isHovered() const { return m_hovered; }
    ControlState getState() const;

    void addHandler(ControlEvent event, Handler handler);
    void removeHandlers(ControlEvent event);
    void sendActionsForControlEvents(ControlEvent event);

    // Touch is on from the start. Began takes a touch inside an enabled, visible button; while
    // it moves the button shows itself pressed only when the touch is inside.
    bool onTouchBegan(const Vec2& worldPoint) override;
    void onTouchMoved(const Vec2& worldPoint) override;
    void onTouchEnded(const Vec2& worldPoint) override;
    // The pointer over an enabled, visible button hovers it (PointerEntered when it comes,
    // PointerLeft when it goes).
    bool onPointerHover(const Vec2& worldPoint) override;
    void onPointerEntered() override;
    void onPointerLeft() override;
    bool isTouchInside(const Vec2& worldPoint) const;

    // Applies state, size and titles to the children; every setter above calls it.
    void needsLayout();

private:
    bool isShownOnScreen() const;
    template <class T>
    static T* forState(const std::map<ControlState, RefPtr<T>>& perState, ControlState state);
    void replaceChild(Node* old, Node* replacement, int zOrder);

    std::map<ControlState, RefPtr<NinePatchSprite>> m_backgrounds;
    std::map<ControlState, RefPtr<Label>> m_titleLabels;
    std::map<ControlState, std::string> m_titles;
    std::map<ControlState, Color3B> m_titleColors;
    std::optional<Vec2> m_titlePosition;
    std::map<ControlEvent, std::vector<Handler>> m_handlers;
    Size m_preferredSize;
    bool m_zoomOnTouchDown = true;
    bool m_enabled = true;
    bool m_highlighted = false;
    bool m_selected = false;
    bool m_hovered = false;
    bool m_touchInProgress = false;
};

}  // namespace engine
