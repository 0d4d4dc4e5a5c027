// Instant: colours a text node (see TextTargets.h) when reached in a sequence.
#pragma once

#include "engine/math/Geometry.h"
#include "engine/scene/Action.h"

class SetColorAction : public engine::ActionInstant {
public:
    static SetColorAction* create(const engine::Color3B& color);
    bool init(const engine::Color3B& color);
    void update(float t) override;

private:
    engine::Color3B m_color;
};
