// Instant: sets the target's anchor point when reached in a sequence.
#pragma once

#include "engine/math/Geometry.h"
#include "engine/scene/Action.h"

class SetAnchorPointAction : public engine::ActionInstant {
public:
    static SetAnchorPointAction* create(const engine::Vec2& anchor);
    bool init(const engine::Vec2& anchor);
    void update(float t) override;

private:
    engine::Vec2 m_anchor;
};
