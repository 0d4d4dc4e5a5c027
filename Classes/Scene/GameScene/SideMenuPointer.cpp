#include "Scene/GameScene/SideMenuPointer.h"

#include "Widget/GGButton.h"
#include "Widget/NodeBounds.h"

SideMenuPointer* SideMenuPointer::create(std::vector<engine::Sprite*> items, Actions actions) {
    return engine::createAutoreleased<SideMenuPointer>(std::move(items), std::move(actions));
}

bool SideMenuPointer::init(std::vector<engine::Sprite*> items, Actions actions) {
    if (!Layer::init() || !actions.focus || !actions.run || !actions.close) {
        return false;
    }
    m_items = std::move(items);
    m_actions = std::move(actions);
    setTouchEnabled(true);
    return true;
}

int SideMenuPointer::itemAt(const engine::Vec2& worldPoint) const {
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const engine::Size size = m_items[i]->getContentSize();
        if (node_bounds::worldRect(*m_items[i], {0, 0, size.width, size.height}).containsPoint(worldPoint)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool SideMenuPointer::onTouchBegan(const engine::Vec2& worldPoint) {
    if (!isVisible()) {
        return false;
    }
    const int item = itemAt(worldPoint);
    if (item >= 0) {
        m_actions.focus(item);
    }
    showPressed(item);
    return true;
}

void SideMenuPointer::onTouchMoved(const engine::Vec2& worldPoint) {
    // Dragged off its item the press no longer shows; over another, that one shows pressed.
    const int item = itemAt(worldPoint);
    if (item >= 0) {
        m_actions.focus(item);
    }
    showPressed(item);
}

void SideMenuPointer::onTouchEnded(const engine::Vec2& worldPoint) {
    showPressed(-1);
    const int item = itemAt(worldPoint);
    item >= 0 ? m_actions.run(item) : m_actions.close();
}

bool SideMenuPointer::onPointerHover(const engine::Vec2& worldPoint) {
    if (!isVisible()) {
        return false;
    }
    if (const int item = itemAt(worldPoint); item >= 0) {
        m_actions.focus(item);
    }
    return true;
}

void SideMenuPointer::showPressed(int item) {
    if (m_pressed >= 0) {
        m_items[static_cast<std::size_t>(m_pressed)]->setColor(engine::colors::white);
    }
    m_pressed = item;
    if (m_pressed >= 0) {
        m_items[static_cast<std::size_t>(m_pressed)]->setColor(GGButton::kDimmedTint);
    }
}
