// A window-sized node placed by its lower-left corner that can take remote-control keys: with
// the keypad enabled, every key of the running scene arrives as keypadPress(Android key code).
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

    void onEnter() override;
    void onExit() override;

private:
    bool m_keypadEnabled = false;
};

}  // namespace engine
