// A timed count of a number label from the value it was last given to a new one: each frame the
// label shows the interpolated value at once, and the end value exactly at the end.
#pragma once

#include "engine/scene/Action.h"

class CCNumberTo : public engine::ActionInterval {
public:
    static CCNumberTo* create(float duration, long long to);
    bool init(float duration, long long to);

    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

private:
    long long m_to = 0;
    long long m_from = 0;
};
