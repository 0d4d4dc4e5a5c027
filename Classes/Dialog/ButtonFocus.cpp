#include "Dialog/ButtonFocus.h"

#include <algorithm>

#include "Widget/GGButton.h"
#include "engine/base/Log.h"
#include "engine/scene/KeypadDispatcher.h"

using namespace engine;

namespace {

constexpr const char* kFrameName = "dlg_focus_frame.png";
// How far the frame reaches beyond the button on every side, in the button's parent's points.
constexpr float kFrameMargin = 12.0f;

}  // namespace

void ButtonFocus::attach(std::vector<GGButton*> buttons, int focused) {
    m_buttons = std::move(buttons);
    m_focused = std::clamp(focused, 0, std::max(static_cast<int>(m_buttons.size()) - 1, 0));
    if (m_buttons.empty() || !m_buttons.front()->getParent()) {
        log("ButtonFocus: no buttons to focus");
        return;
    }
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const auto follow = [this, i](ButtonControl*, ControlEvent) { setFocusedIndex(static_cast<int>(i)); };
        m_buttons[i]->addHandler(ControlEvent::PointerEntered, follow);
        m_buttons[i]->addHandler(ControlEvent::TouchDown, follow);
    }
    m_frame = NinePatchSprite::createWithSpriteFrameName(kFrameName);
    if (!m_frame) {
        return;
    }
    m_frame->setAnchorPoint({0.5f, 0.5f});
    m_buttons.front()->getParent()->addChild(m_frame, m_buttons.front()->getZOrder() + 1);
    placeFrame();
}

bool ButtonFocus::moveFocus(int keyCode) {
    if (keyCode != keys::kLeft && keyCode != keys::kRight) {
        return false;
    }
    setFocusedIndex(m_focused + (keyCode == keys::kRight ? 1 : -1));
    return true;
}

void ButtonFocus::setFocusedIndex(int index) {
    m_focused = std::clamp(index, 0, std::max(static_cast<int>(m_buttons.size()) - 1, 0));
    placeFrame();
}

bool ButtonFocus::pressFocused() const {
    GGButton* button = getFocusedButton();
    if (!button) {
        return false;
    }
    button->showPressAnim();
    button->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    return true;
}

GGButton* ButtonFocus::getFocusedButton() const {
    return m_buttons.empty() ? nullptr : m_buttons[static_cast<std::size_t>(m_focused)];
}

void ButtonFocus::placeFrame() {
    const GGButton* button = getFocusedButton();
    if (!m_frame || !button) {
        return;
    }
    const Rect box = button->getBoundingBox();
    m_frame->setPreferredSize({box.size.width + 2 * kFrameMargin, box.size.height + 2 * kFrameMargin});
    m_frame->setPosition((box.minX() + box.maxX()) / 2, (box.minY() + box.maxY()) / 2);
}
