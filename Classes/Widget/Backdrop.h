// The lobby picture behind a scene: centred and scaled up until it covers the whole design
// area, which on the taller design areas (5:4, square) is higher than the picture.
#pragma once

#include "engine/graphics/Sprite.h"
#include "engine/scene/Node.h"

// Null, with a log line, when the picture is missing.
engine::Sprite* addBackdrop(engine::Node* parent, int zOrder = 0);
