#include "engine/scene/Layer.h"

#include "engine/scene/EngineContext.h"

namespace engine {

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void Layer::setContentSize(const Size& size) {
    m_coversDesignArea = false;
    Node::setContentSize(size);
}

void Layer::setKeypadEnabled(bool enabled) {
    if (enabled == m_keypadEnabled) {
        return;
    }
    m_keypadEnabled = enabled;
    if (isRunning() && getContext()) {
        KeypadDispatcher& keypad = getContext()->keypadDispatcher();
        enabled ? keypad.addLayer(this) : keypad.removeLayer(this);
    }
}

void Layer::keypadPress(int) {}

bool Layer::onTouchBegan(const Vec2&) { return false; }
void Layer::onTouchMoved(const Vec2&) {}
void Layer::onTouchEnded(const Vec2&) {}
bool Layer::onPointerHover(const Vec2&) { return false; }
void Layer::onPointerEntered() {}
void Layer::onPointerLeft() {}

void Layer::onEnter() {
    adoptParentContext();
    if (EngineContext* context = getContext()) {
        if (m_coversDesignArea) {
            Node::setContentSize(context->designSize());
        }
        // Registered before the children, so a layer hears keys before the layers inside it.
        if (m_keypadEnabled) {
            context->keypadDispatcher().addLayer(this);
        }
    }
    Node::onEnter();
}

void Layer::onExit() {
    if (m_keypadEnabled && getContext()) {
        getContext()->keypadDispatcher().removeLayer(this);
    }
    Node::onExit();
}

}  // namespace engine
