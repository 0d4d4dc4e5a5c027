// The glow of a winning pay line and of its number marker: pulsing additive copies laid over
// the pictures, in step with the half-second blink of the winning symbols, until the next spin.
#pragma once

#include "engine/graphics/Sprite.h"
#include "engine/scene/Node.h"

class PaylineLight : public engine::Node {
public:
    static constexpr float kPulseSeconds = 0.5f;
    static constexpr uint8_t kBright = 255;
    static constexpr uint8_t kFaint = 90;

    static PaylineLight* create();

    // `line` and `marker` sit in this node's parent's coordinates; either may be null.
    void light(const engine::Sprite* line, const engine::Sprite* marker);
    void dim() { removeAllChildren(); }
    bool isLit() const { return getChildrenCount() > 0; }

private:
    // The line's glow is taller than the line, a halo around it.
    void addGlow(const engine::Sprite* picture, float heightScale);
};
