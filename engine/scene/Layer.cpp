/*
 * Keeps a layer listed with the keypad dispatcher while it is in a running scene with its keypad
 * flag set. onEnter and onExit follow the scene, setKeypadEnabled follows the flag.
 */
#include "engine/scene/Layer.h"

#include "engine/director/Director.h"
#include "engine/events/KeypadDispatcher.h"

namespace engine {

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::shared().getWinSize());
    return true;
}

void Layer::setKeypadEnabled(bool enabled) {
    // A repeated call must not add or remove the layer twice. Outside a running scene only the
    // flag changes, and onEnter acts on it later.
    if (enabled == m_keypadEnabled) {
        return;
    }
    m_keypadEnabled = enabled;
    if (isRunning()) {
        KeypadDispatcher& keypad = Director::shared().getKeypadDispatcher();
        enabled ? keypad.addLayer(this) : keypad.removeLayer(this);
    }
}

void Layer::keypadPress(int) {}

// Declines by default, so a layer takes touches only through an override.
bool Layer::onTouchBegan(const Vec2&) { return false; }
void Layer::onTouchMoved(const Vec2&) {}
void Layer::onTouchEnded(const Vec2&) {}

void Layer::onEnter() {
    // Registered before the children, so a layer hears keys before the layers inside it.
    if (m_keypadEnabled) {
        Director::shared().getKeypadDispatcher().addLayer(this);
    }
    Node::onEnter();
}

void Layer::onExit() {
    if (m_keypadEnabled) {
        Director::shared().getKeypadDispatcher().removeLayer(this);
    }
    Node::onExit();
}

}  // namespace engine
