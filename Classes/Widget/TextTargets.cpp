/*
 * Finds out by dynamic casts whether a node can take a text colour or a text, and applies it. A
 * null node fails the casts and gives false.
 */
#include "Widget/TextTargets.h"

#include "Scene/GameScene/SlotsLayer/CoveringScreen.h"
#include "Widget/LightLabelTTF.h"
#include "engine/graphics/Label.h"

bool setTextColorOf(engine::Node* node, const engine::Color3B& color) {
    if (!dynamic_cast<engine::Label*>(node) && !dynamic_cast<LightLabelTTF*>(node) &&
        !dynamic_cast<CoveringScreen*>(node)) {
        return false;
    }
    node->setColor(color);
    return true;
}

// LightLabelTTF is no engine::Label, so it needs its own branch.
bool setTextOf(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::Label*>(node)) {
        label->setString(text);
        return true;
    }
    if (auto* light = dynamic_cast<LightLabelTTF*>(node)) {
        light->setString(text);
        return true;
    }
    return false;
}
