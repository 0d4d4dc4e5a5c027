// The text nodes that the colour and text actions act on: the engine's text label (and the
// number label built on it), the glowing label (and its number label), and for colour the
// covering screen that holds a glowing label. Other nodes are left alone.
#pragma once

#include <string>

#include "engine/math/Geometry.h"
#include "engine/scene/Node.h"

// False when `node` is not such a text node.
bool setTextColorOf(engine::Node* node, const engine::Color3B& color);
bool setTextOf(engine::Node* node, const std::string& text);
