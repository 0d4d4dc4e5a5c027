#include "engine/ui/ButtonControl.h"

namespace engine {
namespace {

constexpr int kBackgroundZ = -2;
constexpr int kTitleZ = 1;

}  // namespace

ButtonControl* ButtonControl::create() { return createAutoreleased<ButtonControl>(); }

ButtonControl* ButtonControl::create(Label* title, NinePatchSprite* background) {
    return createAutoreleased<ButtonControl>(title, background);
}

bool ButtonControl::init() { return init(Label::create("", "Arial", 30), NinePatchSprite::create()); }

bool ButtonControl::init(Label* title, NinePatchSprite* background) {
    if (!Layer::init() || !title || !background) {
        return false;
    }
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    setTouchEnabled(true);
    // The label's own text and colour are stored first, because setTitleLabelForState() ends in
    // needsLayout(), which writes the stored values back to the label. Without them it would turn
    // empty and white.
    m_titles[ControlState::Normal] = title->getString();
    m_titleColors[ControlState::Normal] = title->getColor();
    setTitleLabelForState(title, ControlState::Normal);
    setBackgroundSpriteForState(background, ControlState::Normal);
    return true;
}

template <class T>
T* ButtonControl::forState(const std::map<ControlState, RefPtr<T>>& perState, ControlState state) {
    auto it = perState.find(state);
    if (it == perState.end()) {
        it = perState.find(ControlState::Normal);
    }
    return it == perState.end() ? nullptr : it->second.get();
}

void ButtonControl::replaceChild(Node* old, Node* replacement, int zOrder) {
    if (old == replacement) {
        return;
    }
    if (old && old->getParent() == this) {
        removeChild(old, true);
    }
    if (replacement) {
        if (replacement->getParent()) {
            replacement->removeFromParent(false);
        }
        addChild(replacement, zOrder);
    }
}

void ButtonControl::setBackgroundSpriteForState(NinePatchSprite* background, ControlState state) {
    const auto it = m_backgrounds.find(state);
    // The swap comes before the map is changed, while the map's reference still keeps the old
    // background alive. Passing null clears the entry, so a state other than Normal falls back to
    // the Normal background.
    replaceChild(it == m_backgrounds.end() ? nullptr : it->second.get(), background, kBackgroundZ);
    if (background) {
        m_backgrounds[state] = background;
    } else {
        m_backgrounds.erase(state);
    }
    needsLayout();
}

NinePatchSprite* ButtonControl::getBackgroundSpriteForState(ControlState state) const { return forState(m_backgrounds, state); }

void ButtonControl::setTitleLabelForState(Label* label, ControlState state) {
    const auto it = m_titleLabels.find(state);
    replaceChild(it == m_titleLabels.end() ? nullptr : it->second.get(), label, kTitleZ);
    if (label) {
        m_titleLabels[state] = label;
    } else {
        m_titleLabels.erase(state);
    }
    needsLayout();
}

Label* ButtonControl::getTitleLabelForState(ControlState state) const { return forState(m_titleLabels, state); }

void ButtonControl::setTitleForState(const std::string& title, ControlState state) {
    // Only the text is stored here; needsLayout() hands it to whichever label the state uses, so
    // one label can show a different title in each state.
    m_titles[state] = title;
    needsLayout();
}

std::string ButtonControl::getTitleForState(ControlState state) const {
    auto it = m_titles.find(state);
    if (it == m_titles.end()) {
        it = m_titles.find(ControlState::Normal);
    }
    return it == m_titles.end() ? std::string() : it->second;
}

void ButtonControl::setTitleColorForState(const Color3B& color, ControlState state) {
    m_titleColors[state] = color;
    needsLayout();
}

Color3B ButtonControl::getTitleColorForState(ControlState state) const {
    auto it = m_titleColors.find(state);
    if (it == m_titleColors.end()) {
        it = m_titleColors.find(ControlState::Normal);
    }
    return it == m_titleColors.end() ? colors::white : it->second;
}

void ButtonControl::setTitlePosition(const Vec2& position) {
    m_titlePosition = position;
    needsLayout();
}

void ButtonControl::setPreferredSize(const Size& size) {
    m_preferredSize = size;
    needsLayout();
}

void ButtonControl::setEnabled(bool enabled) {
    m_enabled = enabled;
    needsLayout();
}

void ButtonControl::setHighlighted(bool highlighted) {
    m_highlighted = highlighted;
    if (m_zoomOnTouchDown) {
        // Sets the scale outright, so a scale given to the button from outside is lost here while
        // zooming is on. A button 200 wide shows at 220 when pressed.
        setScale(highlighted ? kZoomedScale : 1.0f);
    }
    needsLayout();
}

void ButtonControl::setSelected(bool selected) {
    m_selected = selected;
    needsLayout();
}

void ButtonControl::setHovered(bool hovered) {
    if (hovered == m_hovered) {
        return;
    }
    m_hovered = hovered;
    needsLayout();
}

ControlState ButtonControl::getState() const {
    if (!m_enabled) {
        return ControlState::Disabled;
    }
    if (m_highlighted) {
        return ControlState::Highlighted;
    }
    if (m_hovered) {
        return ControlState::Hovered;
    }
    return m_selected ? ControlState::Selected : ControlState::Normal;
}

void ButtonControl::needsLayout() {
    const ControlState state = getState();
    NinePatchSprite* background = getBackgroundSpriteForState(state);
    Label* title = getTitleLabelForState(state);
    Size size = m_preferredSize;
    // Both sides must be positive for a size to count, so a preferred size of 120 by 0 is ignored.
    // Next comes the background's original size if it has a frame, then the title's size.
    if (size.width <= 0 || size.height <= 0) {
        size = background && background->getSpriteFrame() ? background->getOriginalSize() : Size();
    }
    if ((size.width <= 0 || size.height <= 0) && title) {
        size = title->getContentSize();
    }
    setContentSize(size);
    const Vec2 centre{size.width / 2, size.height / 2};
    for (const auto& [each, sprite] : m_backgrounds) {
        // Compared by node rather than by state, since the node shown may be the Normal one
        // standing in for the current state.
        sprite->setVisible(sprite.get() == background);
        sprite->setPreferredSize(size);
        sprite->setPosition(centre);
    }
    for (const auto& [each, label] : m_titleLabels) {
        label->setVisible(label.get() == title);
    }
    if (title) {
        title->setString(getTitleForState(state));
        title->setColor(getTitleColorForState(state));
        title->setPosition(m_titlePosition.value_or(centre));
    }
}

void ButtonControl::addHandler(ControlEvent event, Handler handler) { m_handlers[event].push_back(std::move(handler)); }

void ButtonControl::removeHandlers(ControlEvent event) { m_handlers.erase(event); }

void ButtonControl::sendActionsForControlEvents(ControlEvent event) {
    const auto it = m_handlers.find(event);
    if (it == m_handlers.end()) {
        return;
    }
    // A handler may remove the button or its handlers; both stay valid for this round.
    const RefPtr<ButtonControl> keepAlive(this);
    const std::vector<Handler> handlers = it->second;
    for (const Handler& handler : handlers) {
        handler(this, event);
    }
}

bool ButtonControl::isTouchInside(const Vec2& worldPoint) const {
    return Rect({0, 0}, getContentSize()).containsPoint(convertToNodeSpace(worldPoint));
}

bool ButtonControl::isShownOnScreen() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

bool ButtonControl::onTouchBegan(const Vec2& worldPoint) {
    if (!isShownOnScreen() || !m_enabled || !isTouchInside(worldPoint)) {
        return false;
    }
    m_touchInProgress = true;
    setHighlighted(true);
    sendActionsForControlEvents(ControlEvent::TouchDown);
    return true;
}

void ButtonControl::onTouchMoved(const Vec2& worldPoint) {
    if (m_touchInProgress && isTouchInside(worldPoint) != m_highlighted) {
        setHighlighted(!m_highlighted);
    }
}

void ButtonControl::onTouchEnded(const Vec2& worldPoint) {
    if (!m_touchInProgress) {
        return;
    }
    m_touchInProgress = false;
    const bool inside = isTouchInside(worldPoint);
    // A mouse let go over the button still rests on it; one dragged away does not.
    if (!inside) {
        onPointerLeft();
    }
    setHighlighted(false);
    sendActionsForControlEvents(inside ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

bool ButtonControl::onPointerHover(const Vec2& worldPoint) {
    return isShownOnScreen() && m_enabled && isTouchInside(worldPoint);
}

void ButtonControl::onPointerEntered() {
    if (m_hovered) {
        return;
    }
    setHovered(true);
    sendActionsForControlEvents(ControlEvent::PointerEntered);
}

void ButtonControl::onPointerLeft() {
    if (!m_hovered) {
        return;
    }
    setHovered(false);
    sendActionsForControlEvents(ControlEvent::PointerLeft);
}

}  // namespace engine
