// Instant: colours a text node (see TextTargets.h) when reached in a sequence.
#pragma once

#include "engine/actions/Action.h"
#include "engine/math/Geometry.h"

class SetColorAction : public engine::ActionInstant {
public:
    static SetColorAction* create(const engine::Color3B& color);
    bool init(const engine::Color3B& color);
    void update(float t) override;

private:
    engine::Color3B m_color;
};
